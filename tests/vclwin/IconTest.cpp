#include "WinSupport.h"

#include "vcl/win/Application.h"
#include "vcl/win/Icon.h"

#include <gtest/gtest.h>

using namespace vcl;

namespace {
struct ChangeCounter {
    int changes = 0;
    void OnChange(TObject*) { ++changes; }
};
} // namespace

TEST(Icon, TheApplicationHasAnIconEvenWithoutAnIconResource) {
    TIcon* icon = Application->GetIcon();
    ASSERT_FALSE(icon->Empty());
    EXPECT_GT(icon->GetWidth(), 0);
    EXPECT_EQ(icon->GetWidth(), icon->GetHeight());
}

TEST(Icon, AssignMakesAnOwnedCopyAndFiresTheChange) {
    TIcon copy;
    ChangeCounter counter;
    copy.SetOnChange(TNotifyEvent(&counter, &ChangeCounter::OnChange));
    copy.Assign(Application->GetIcon());
    EXPECT_EQ(counter.changes, 1);
    ASSERT_FALSE(copy.Empty());
    EXPECT_NE(copy.GetHandle(), Application->GetIcon()->GetHandle());
    EXPECT_EQ(copy.GetWidth(), Application->GetIcon()->GetWidth());

    copy.Assign(nullptr);
    EXPECT_TRUE(copy.Empty());
    EXPECT_EQ(counter.changes, 2);
}

TEST(Icon, AMissingResourceLeavesTheIconAsItWas) {
    TIcon icon;
    icon.Assign(Application->GetIcon());
    HICON before = icon.GetHandle();
    EXPECT_FALSE(icon.LoadFromResourceName(GetModuleHandleA(nullptr), "NO_SUCH_ICON"));
    EXPECT_FALSE(icon.LoadFromResourceID(GetModuleHandleA(nullptr), 4711));
    EXPECT_EQ(icon.GetHandle(), before);
}

TEST(Icon, IconsAreDestroyedWithTheirOwner) {
    Application->GetIcon();
    const int before = LiveHandleCount(HandleKind::Icon);
    HICON handle = nullptr;
    {
        TIcon icon;
        icon.Assign(Application->GetIcon());
        handle = icon.GetHandle();
        EXPECT_EQ(LiveHandleCount(HandleKind::Icon), before + 1);
        ICONINFO info = {};
        ASSERT_TRUE(GetIconInfo(handle, &info));
        DeleteObject(info.hbmMask);
        DeleteObject(info.hbmColor);
    }
    EXPECT_EQ(LiveHandleCount(HandleKind::Icon), before);
    HICON released = nullptr;
    {
        TIcon icon;
        icon.Assign(Application->GetIcon());
        released = icon.ReleaseHandle();
        EXPECT_TRUE(icon.Empty());
    }
    ICONINFO info = {};
    EXPECT_TRUE(GetIconInfo(released, &info)) << "a released icon belongs to the caller";
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    DestroyIcon(released);
}
