#include "WinSupport.h"

#include "vcl/core/Exceptions.h"
#include "vcl/win/Application.h"
#include "vcl/win/BitmapResource.h"
#include "vcl/win/Dpi.h"
#include "vcl/win/Icon.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vcl;

namespace {
struct ChangeCounter {
    int changes = 0;
    void OnChange(TObject*) { ++changes; }
};
} // namespace

TEST(Icon, TheApplicationAlwaysHasAnIcon) {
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

namespace {

// The icon's picture at 32 x 32 over black, for comparing two icons.
std::unique_ptr<TBitmap> Picture(HICON icon) {
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf24bit);
    b->SetSize(32, 32);
    DrawIconEx(vcl::GetBitmapCanvas(b.get())->GetHandle(), 0, 0, icon, 32, 32, 0, nullptr,
               DI_NORMAL);
    return b;
}

bool SamePixels(const TBitmap& a, const TBitmap& b) {
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x)
            if (wintest::At(a, x, y) != wintest::At(b, x, y))
                return false;
    return true;
}

} // namespace

TEST(Icon, TheApplicationIconIsTheExecutablesFirstIcon) {
    TIcon first;
    ASSERT_TRUE(first.LoadFromResourceName(GetModuleHandleA(nullptr), "APPICON"));
    const auto expected = Picture(first.GetHandle());
    const auto actual = Picture(Application->GetIcon()->GetHandle());
    const auto system = Picture(LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION)));
    EXPECT_TRUE(SamePixels(*actual, *expected));
    EXPECT_FALSE(SamePixels(*actual, *system));
}

TEST(BitmapResource, APictureFromTheExecutableKeepsItsSizeFormatAndKey) {
    TBitmap b;
    vcl::LoadBitmapResource(&b, GetModuleHandleA(nullptr), "BG_WARNING");
    EXPECT_EQ(b.GetWidth(), 414);
    EXPECT_EQ(b.GetHeight(), 192);
    EXPECT_EQ(b.GetPixelFormat(), pf24bit);
    // The colour key sits in the bottom-left corner, read the way the pixels lie.
    EXPECT_EQ(b.GetTransparentColor(), RGB(255, 0, 255) | kAutoTransparentFlag);
    EXPECT_EQ(wintest::At(b, 0, 191), (wintest::Rgb{255, 0, 255}));
    // And the canvas sees the same memory.
    EXPECT_EQ(vcl::GetBitmapCanvas(&b)->GetPixel(0, 191), RGB(255, 0, 255));
}

TEST(BitmapResource, AMissingPictureRaisesAndLeavesTheBitmapAlone) {
    TBitmap b;
    b.SetSize(3, 3);
    try {
        vcl::LoadBitmapResource(&b, GetModuleHandleA(nullptr), "NO_SUCH_PICTURE");
        FAIL() << "no error";
    } catch (const EResNotFound& e) {
        EXPECT_EQ(e.Message(), "Resource NO_SUCH_PICTURE not found");
    }
    EXPECT_EQ(b.GetWidth(), 3);
}

TEST(Icon, TheApplicationsIconAtTheSizeAPlaceAsksFor) {
    for (int size : {16, 20, 24, 28, 32, 40, 48, 64}) {
        TIcon icon;
        ChangeCounter counter;
        icon.SetOnChange(TNotifyEvent(&counter, &ChangeCounter::OnChange));
        Application->LoadIconAtSize(icon, size);
        EXPECT_EQ(icon.GetWidth(), size);
        EXPECT_EQ(icon.GetHeight(), size);
        EXPECT_EQ(counter.changes, 1);
    }
}

TEST(Icon, SmallIconSizesFollowTheDpi) {
    EXPECT_EQ(GetSmallIconSize(96), 16);
    EXPECT_EQ(GetSmallIconSize(GetSystemDpi()), GetSystemMetrics(SM_CXSMICON));
}
