// The shadow forms with owner forms of the test's own and a picture source that hands out
// small pictures the tests know.

#include "LayeredRecorder.h"
#include "WidgetTesting.h"

#include "gui/widget/ShadowForm.h"
#include "support/Pixels.h"
#include "vcl/core/Exceptions.h"
#include "vclwin/TestControls.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace widgettest;

namespace {

constexpr int kPictureWidth = 36;
constexpr int kPictureHeight = 22;

// Hands out a 36 x 22 picture: (B, G, R, A) = (50, 100, 200, 128), fully transparent black
// in its left column. Names it was asked for are kept; a name it does not know is a file
// that cannot be opened.
struct FakePictures {
    std::vector<std::string> asked;

    gs::PictureSource Source() {
        return {"C:\\K.Velta\\resource\\", [this](const std::string& path, vcl::TBitmap& b) {
                    asked.push_back(path);
                    if (path.find("missing") != std::string::npos)
                        throw vcl::EFOpenError(vcl::FileOpenErrorMessage(path));
                    AlphaPicture(&b, kPictureWidth, kPictureHeight, 50, 100, 200, 128);
                    for (int y = 0; y < kPictureHeight; ++y)
                        testpixels::Put32(b, 0, y, {0, 0, 0, 0});
                }};
    }
};

// A shadow whose picture file is given by name.
class NamedShadow : public gs::TDropShadowForm {
public:
    NamedShadow(vcl::TForm* ownerForm, const std::string& file, const gs::PictureSource& pictures)
        : TDropShadowForm(nullptr, ownerForm) {
        Build(Design{"NamedShadow", 100, 100, 10, 10}, file, pictures);
    }
};

std::unique_ptr<vcl::TForm> NewOwner(int left = 310, int top = 220) {
    return std::unique_ptr<vcl::TForm>(wintest::NewForm(left, top, 30, 20));
}

} // namespace

TEST(ShadowForm, ThePictureFollowsTheLayout) {
    struct Case {
        gs::LayoutSize layout;
        std::string file;
    };
    const std::vector<Case> cases = {
        {gs::LayoutSize::Large, "tbg_00_shadow.png"},
        {gs::LayoutSize::Medium, "tbg_01_shadow.png"},
        {gs::LayoutSize::Small, "tbg_02_shadow.png"},
    };
    auto owner = NewOwner();
    for (const Case& c : cases) {
        FakePictures pictures;
        gs::TShadowForm shadow(nullptr, owner.get(), c.layout, pictures.Source());
        EXPECT_EQ(pictures.asked, std::vector<std::string>{"C:\\K.Velta\\resource\\" + c.file});
    }
    FakePictures pictures;
    gs::TWarnShadow warn(nullptr, owner.get(), pictures.Source());
    EXPECT_EQ(pictures.asked, std::vector<std::string>{"C:\\K.Velta\\resource\\pop_01_shadow.png"});
}

TEST(ShadowForm, IsAHiddenClickThroughOwnedPopUpAtItsOwnersCorner) {
    LayeredRecorder recorder;
    auto owner = NewOwner(310, 220);
    FakePictures pictures;
    gs::TShadowForm shadow(nullptr, owner.get(), gs::LayoutSize::Large, pictures.Source());
    HWND window = shadow.GetHandle();

    char className[32] = {};
    GetClassNameA(window, className, sizeof(className));
    EXPECT_STREQ(className, "TShadowForm");
    EXPECT_EQ(shadow.GetName(), "ShadowForm");
    EXPECT_EQ(shadow.GetCaption(), "ShadowForm");
    EXPECT_EQ(shadow.GetBorderStyle(), vcl::bsNone);
    EXPECT_FALSE(shadow.GetScaled());
    EXPECT_EQ(shadow.GetBackground()->GetName(), "Background");
    EXPECT_FALSE(shadow.GetFormMaker().IsDraggable());

    EXPECT_NE(GetWindowLongA(window, GWL_STYLE) & WS_POPUP, 0);
    EXPECT_EQ(GetWindow(window, GW_OWNER), owner->GetHandle());
    const LONG wanted = WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW;
    EXPECT_EQ(GetWindowLongA(window, GWL_EXSTYLE) & wanted, wanted);
    EXPECT_FALSE(shadow.GetVisible());
    EXPECT_FALSE(IsWindowVisible(window));

    RECT r = {};
    GetWindowRect(window, &r);
    EXPECT_EQ(r.left, 310);
    EXPECT_EQ(r.top, 220);
    EXPECT_EQ(r.right - r.left, kPictureWidth);
    EXPECT_EQ(r.bottom - r.top, kPictureHeight);

    // Pushed through its own alpha; the key (from the transparent black corner) plays no part.
    ASSERT_FALSE(recorder.updates.empty());
    for (const UpdateCall& call : recorder.updates) {
        EXPECT_EQ(call.flags, static_cast<DWORD>(ULW_ALPHA));
        EXPECT_EQ(call.blend, 0x01FF0000u);
        EXPECT_EQ(call.size.cx, kPictureWidth);
        EXPECT_EQ(call.size.cy, kPictureHeight);
    }
    EXPECT_EQ(shadow.GetFormMaker().GetColorKey(), vcl::kAutoTransparentFlag);
}

TEST(ShadowForm, HandsItsPremultipliedPictureToTheWindowAndKeepsNoCopy) {
    LayeredRecorder recorder;
    auto owner = NewOwner(310, 220);
    FakePictures pictures;
    gs::TShadowForm shadow(nullptr, owner.get(), gs::LayoutSize::Medium, pictures.Source());

    // What the window got: premultiplied exactly once (200 x 128 / 255 = 100), the
    // transparent column black.
    ASSERT_FALSE(recorder.updates.empty());
    for (const UpdateCall& call : recorder.updates) {
        ASSERT_EQ(call.pixels.size(), static_cast<std::size_t>(kPictureWidth * kPictureHeight));
        EXPECT_EQ(call.pixels[5 * kPictureWidth + 5], 0x80643219u); // A 128, R 100, G 50, B 25
        EXPECT_EQ(call.pixels[5 * kPictureWidth + 0], 0u);
    }
    const std::size_t pushes = recorder.updates.size();

    // The form keeps none of it, and the window keeps the picture's size and place.
    EXPECT_TRUE(shadow.GetBackground()->GetPicture()->GetBitmap()->Empty());
    EXPECT_EQ(shadow.GetWidth(), kPictureWidth);
    EXPECT_EQ(shadow.GetHeight(), kPictureHeight);
    owner->Show();
    shadow.SetBounds(owner->GetLeft() + 7, owner->GetTop(), shadow.GetWidth(), shadow.GetHeight());
    shadow.Show();
    RedrawWindow(shadow.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RECT r = {};
    GetWindowRect(shadow.GetHandle(), &r);
    EXPECT_EQ(r.right - r.left, kPictureWidth);
    EXPECT_EQ(r.bottom - r.top, kPictureHeight);
    EXPECT_EQ(recorder.updates.size(), pushes);
}

TEST(ShadowForm, FollowsItsOwnerAndShowsWithoutTakingTheActivationOrPushingAgain) {
    LayeredRecorder recorder;
    auto owner = NewOwner(310, 220);
    FakePictures pictures;
    gs::TWarnShadow shadow(nullptr, owner.get(), pictures.Source());
    EXPECT_EQ(shadow.GetName(), "WarnShadow");
    const std::size_t pushes = recorder.updates.size();

    owner->Show();
    SetActiveWindow(owner->GetHandle());
    owner->SetBounds(400, 300, owner->GetWidth(), owner->GetHeight());
    shadow.SetBounds(owner->GetLeft(), owner->GetTop(), shadow.GetWidth(), shadow.GetHeight());
    shadow.Show();
    EXPECT_TRUE(IsWindowVisible(shadow.GetHandle()));
    EXPECT_EQ(GetActiveWindow(), owner->GetHandle());
    RECT r = {};
    GetWindowRect(shadow.GetHandle(), &r);
    EXPECT_EQ(r.left, 400);
    EXPECT_EQ(r.top, 300);
    EXPECT_EQ(r.right - r.left, kPictureWidth);
    EXPECT_EQ(recorder.updates.size(), pushes);

    shadow.Hide();
    EXPECT_FALSE(IsWindowVisible(shadow.GetHandle()));
}

TEST(ShadowForm, AMissingPictureFileLeavesNoWindowBehind) {
    auto owner = NewOwner();
    owner->HandleNeeded();
    const wintest::HandleSnapshot before = wintest::HandleSnapshot::Take();
    FakePictures pictures;
    try {
        NamedShadow shadow(owner.get(), "missing.png", pictures.Source());
        FAIL() << "no error";
    } catch (const vcl::EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Cannot open file C:\\K.Velta\\resource\\missing.png");
    }
    const wintest::HandleSnapshot after = wintest::HandleSnapshot::Take();
    EXPECT_EQ(after.windows, before.windows);
    EXPECT_EQ(after.owned, before.owned);
}

TEST(ShadowForm, WithoutPerPixelWindowsTheShadowStaysHidden) {
    gs::ScopedLayeredFunctions none{gs::LayeredFunctions{}};
    auto owner = NewOwner();
    FakePictures pictures;
    gs::TShadowForm shadow(nullptr, owner.get(), gs::LayoutSize::Small, pictures.Source());
    owner->Show();
    shadow.Show();
    EXPECT_FALSE(shadow.GetVisible());
    EXPECT_FALSE(IsWindowVisible(shadow.GetHandle()));
    EXPECT_EQ(GetWindowLongA(shadow.GetHandle(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
}

TEST(ShadowForm, MakingAndDestroyingShadowsLeavesNothingBehind) {
    auto owner = NewOwner();
    owner->HandleNeeded();
    FakePictures pictures;
    const gs::PictureSource source = pictures.Source();
    // The first round makes what lives for the whole process (window classes, caches).
    { gs::TShadowForm warmUp(nullptr, owner.get(), gs::LayoutSize::Large, source); }
    const wintest::HandleSnapshot before = wintest::HandleSnapshot::Take();
    for (int round = 0; round < 100; ++round) {
        gs::TShadowForm shadow(nullptr, owner.get(), gs::LayoutSize::Large, source);
        if (round % 10 == 0) {
            shadow.Show();
            shadow.SetLeft(owner->GetLeft() + round);
        }
    }
    const wintest::HandleSnapshot after = wintest::HandleSnapshot::Take();
    EXPECT_EQ(after.windows, before.windows);
    EXPECT_EQ(after.gdiObjects, before.gdiObjects);
    EXPECT_EQ(after.owned, before.owned);
}
