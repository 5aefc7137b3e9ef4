// GsButton on a real form under Wine: its looks under the real mouse, the keyboard focus
// and Enabled, the face composed over the borrowed background, the caption in the state's
// style, its size, its clicks and its repeats.

#include "ButtonTesting.h"
#include "app/monitor/PngReader.h"
#include "vclwin/TestControls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace buttontest;
using gs::GsButton;
using gs::GsButtonState;
using testpixels::At24;
using Lines = std::vector<std::string>;

namespace {

// Opaque faces of one colour each (B, G, R, A), so that a pixel tells the state.
constexpr Bgra kRaisedPixel = {40, 40, 200, 255};
constexpr Bgra kSunkenPixel = {40, 200, 40, 255};
constexpr Bgra kHoveredPixel = {200, 40, 40, 255};
constexpr Bgra kDisabledPixel = {128, 128, 128, 255};
constexpr Bgra kActivePixel = {0, 200, 200, 255};
constexpr Bgra kFocusedPixel = {200, 0, 200, 255};

constexpr int kWidth = 60;
constexpr int kHeight = 24;
constexpr int kLeft = 20;
constexpr int kTop = 30;

Bgr Colour(Bgra pixel) {
    return {pixel[0], pixel[1], pixel[2]};
}

struct FaceSet {
    std::unique_ptr<vcl::TBitmap> raised = Face(kWidth, kHeight, kRaisedPixel);
    std::unique_ptr<vcl::TBitmap> sunken = Face(kWidth, kHeight, kSunkenPixel);
    std::unique_ptr<vcl::TBitmap> hovered = Face(kWidth, kHeight, kHoveredPixel);
    std::unique_ptr<vcl::TBitmap> disabled = Face(kWidth, kHeight, kDisabledPixel);

    Faces All() const { return {raised.get(), sunken.get(), hovered.get(), disabled.get()}; }
    // The close button's pictures: no Disabled one.
    Faces Close() const { return {raised.get(), sunken.get(), hovered.get(), nullptr}; }
};

// The colour the button's window shows in its middle right now.
Bgr Shown(GsButton* button) {
    return At24(*WindowPixels(button->GetHandle()), 2, 2);
}

vcl::TPoint ScreenPoint(vcl::TControl* control, int x, int y) {
    return control->ClientToScreen(vcl::Point(x, y));
}

bool MoveOnto(vcl::TControl* control, int x, int y) {
    const vcl::TPoint p = ScreenPoint(control, x, y);
    return RealMouse::MoveTo(p.x, p.y);
}

class RealMouseTest : public testing::Test {
protected:
    void SetUp() override {
        if (!RealMouse::Available())
            GTEST_SKIP() << "xdotool cannot be started from here";
        ASSERT_TRUE(RealMouse::Park());
    }
    void TearDown() override {
        RealMouse::Release();
        RealMouse::Park();
        wintest::PumpFor(50);
    }
};

using GsButtonMouse = RealMouseTest;

} // namespace

TEST_F(GsButtonMouse, HoverPressLeaveAndReleaseOutside) {
    wintest::Recorder recorder; // outlives the buttons that report to it
    Scene scene;
    FaceSet faces;
    GsButton* button = CreateButton(scene.form.get(), kLeft, kTop, faces.Close(), nullptr, "Close",
                                    scene.Background());
    button->SetName("close");
    recorder.Watch(button);
    scene.Show();
    ASSERT_EQ(button->GetBoundsRect(), vcl::Bounds(kLeft, kTop, kWidth, kHeight));

    // Each step is one real action and the look it must leave on the window at once.
    ASSERT_TRUE(MoveOnto(button, 30, 12));
    ASSERT_TRUE(wintest::PumpUntil([&] { return button->IsHovered(); }));
    EXPECT_EQ(button->GetState(), GsButtonState::Hovered);
    EXPECT_EQ(Shown(button), Colour(kHoveredPixel));

    ASSERT_TRUE(RealMouse::Press());
    ASSERT_TRUE(wintest::PumpUntil([&] { return button->IsMousePressed(); }));
    EXPECT_EQ(button->GetState(), GsButtonState::Sunken);
    EXPECT_EQ(Shown(button), Colour(kSunkenPixel));

    // Out while held, in two moves: the press stays, the look is Raised.
    ASSERT_TRUE(MoveOnto(button, 150, 60));
    ASSERT_TRUE(wintest::PumpUntil([&] { return !button->IsHovered(); }));
    ASSERT_TRUE(MoveOnto(button, 160, 70));
    ASSERT_TRUE(wintest::PumpUntil([&] { return !button->IsMouseInside(); }));
    EXPECT_TRUE(button->IsMousePressed());
    EXPECT_EQ(button->GetState(), GsButtonState::Raised);
    EXPECT_EQ(Shown(button), Colour(kRaisedPixel));

    ASSERT_TRUE(RealMouse::Release());
    ASSERT_TRUE(wintest::PumpUntil([&] { return !button->IsMousePressed(); }));
    EXPECT_EQ(button->GetState(), GsButtonState::Raised);
    EXPECT_EQ(Shown(button), Colour(kRaisedPixel));
    EXPECT_EQ(recorder.lines,
              (Lines{"close enter", "close downL 30,12", "close leave", "close upL 160,70"}))
        << "one enter and one leave, and no click from a release outside";

    // A press and release inside is a click.
    recorder.lines.clear();
    ASSERT_TRUE(MoveOnto(button, 10, 10));
    ASSERT_TRUE(wintest::PumpUntil([&] { return button->IsHovered(); }));
    ASSERT_TRUE(RealMouse::Press());
    ASSERT_TRUE(wintest::PumpUntil([&] { return button->IsMousePressed(); }));
    ASSERT_TRUE(RealMouse::Release());
    ASSERT_TRUE(wintest::PumpUntil([&] { return !button->IsMousePressed(); }));
    EXPECT_EQ(recorder.lines,
              (Lines{"close enter", "close downL 10,10", "close click", "close upL 10,10"}));
    EXPECT_EQ(button->GetState(), GsButtonState::Hovered);
}

TEST_F(GsButtonMouse, APressWhoseCaptureIsLostEndsThereAndALaterReleaseIsNoClick) {
    // Another window takes the capture (Alt+Tab, a menu), or the system cancels the mode.
    for (const bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "WM_CANCELMODE" : "capture taken");
        wintest::Recorder recorder;
        Scene scene;
        FaceSet faces;
        GsButton* button = CreateButton(scene.form.get(), kLeft, kTop, faces.Close(), nullptr,
                                        "Close", scene.Background());
        button->SetName("close");
        recorder.Watch(button);
        scene.Show();
        vcl::TForm elsewhere(nullptr);
        elsewhere.SetBorderStyle(vcl::bsNone);
        elsewhere.SetBounds(kFormLeft, kFormTop + kFormHeight + 20, 40, 40);

        ASSERT_TRUE(MoveOnto(button, 30, 12));
        ASSERT_TRUE(wintest::PumpUntil([&] { return button->IsHovered(); }));
        ASSERT_TRUE(RealMouse::Press());
        ASSERT_TRUE(wintest::PumpUntil([&] { return button->IsMousePressed(); }));
        ASSERT_EQ(GetCapture(), button->GetHandle());

        if (cancelled)
            SendMessageA(button->GetHandle(), WM_CANCELMODE, 0, 0);
        else
            SetCapture(elsewhere.GetHandle());
        wintest::PumpFor(20);
        EXPECT_FALSE(button->IsMousePressed());
        EXPECT_EQ(button->GetState(), GsButtonState::Hovered);
        EXPECT_EQ(Shown(button), Colour(kHoveredPixel));

        ASSERT_TRUE(RealMouse::Release());
        ReleaseCapture();
        wintest::PumpFor(20);
        // A left release that no press on the button began.
        SendMessageA(button->GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
        EXPECT_EQ(button->GetState(), GsButtonState::Hovered);
        for (const std::string& line : recorder.lines)
            EXPECT_EQ(line.find("click"), std::string::npos) << line;
    }
}

TEST_F(GsButtonMouse, FocusUnderTheMouseIsActiveOrFallsBackToHovered) {
    for (bool withActive : {true, false}) {
        Scene scene;
        FaceSet faces;
        auto active = Face(kWidth, kHeight, kActivePixel);
        auto focused = Face(kWidth, kHeight, kFocusedPixel);
        GsButton* button = CreateButton(scene.form.get(), kLeft, kTop, faces.All(), "Ok", "Ok",
                                        scene.Background());
        if (withActive) {
            button->GetAppearance()->SetActive(active.get());
            button->GetAppearance()->SetFocused(focused.get());
        }
        button->SetTabStop(true);
        scene.Show();
        button->SetFocus();
        ASSERT_TRUE(wintest::PumpUntil([&] { return button->Focused(); }));
        EXPECT_EQ(button->GetState(), GsButtonState::Focused) << "painted on entering";
        EXPECT_EQ(button->GetShownIndex(), withActive ? 4 : 2);

        ASSERT_TRUE(MoveOnto(button, 30, 12));
        ASSERT_TRUE(wintest::PumpUntil([&] { return button->IsHovered(); }));
        EXPECT_EQ(button->GetState(), GsButtonState::Active);
        ASSERT_TRUE(RealMouse::Press());
        ASSERT_TRUE(wintest::PumpUntil([&] { return button->IsMousePressed(); }));
        EXPECT_EQ(button->GetState(), GsButtonState::Active) << "a focused button never sinks";
        ASSERT_TRUE(RealMouse::Release());
        ASSERT_TRUE(wintest::PumpUntil([&] { return !button->IsMousePressed(); }));

        // What the window shows: the Active face, or the Hovered face with the caption in
        // the Hovered style.
        const std::string what = withActive ? "with Active" : "without Active";
        EXPECT_EQ(button->GetShownIndex(), withActive ? 5 : 2) << what;
        gs::GsTextRadiationEffect* style = withActive ? button->GetTextEffect()->GetActive()
                                                      : button->GetTextEffect()->GetHovered();
        auto expected = ExpectedFace(scene.Background(), button->GetBoundsRect(),
                                     withActive ? active.get() : faces.hovered.get(), "Ok", style,
                                     button->GetFont(), kSingleLine);
        EXPECT_EQ(CountDifferences(*WindowPixels(button->GetHandle()), *expected, what), 0);
        RealMouse::Park();
        wintest::PumpUntil([&] { return !button->IsHovered(); });
    }
}

TEST(GsButton, DisabledShowsItsBitmapAndCaptionOrTheRaisedOnes) {
    for (bool withDisabled : {true, false}) {
        Scene scene;
        FaceSet faces;
        GsButton* button =
            CreateButton(scene.form.get(), kLeft, kTop, withDisabled ? faces.All() : faces.Close(),
                         "Ok", nullptr, scene.Background());
        scene.Show();
        button->SetEnabled(false);
        EXPECT_TRUE(wintest::PumpUntil(
            [&] { return GetUpdateRect(button->GetHandle(), nullptr, FALSE) == FALSE; }));
        const std::string what = withDisabled ? "with Disabled" : "without Disabled";
        EXPECT_EQ(button->GetState(), GsButtonState::Disabled) << what;
        EXPECT_EQ(button->GetShownIndex(), withDisabled ? 3 : 0) << what;
        gs::GsTextRadiationEffect* style = withDisabled ? button->GetTextEffect()->GetDisabled()
                                                        : button->GetTextEffect()->GetRaised();
        EXPECT_EQ(style->GetFont()->GetColor(), withDisabled ? kDisabledColor : kFontColor);
        auto expected = ExpectedFace(scene.Background(), button->GetBoundsRect(),
                                     withDisabled ? faces.disabled.get() : faces.raised.get(), "Ok",
                                     style, button->GetFont(), kSingleLine);
        EXPECT_EQ(CountDifferences(*WindowPixels(button->GetHandle()), *expected, what), 0);
    }
}

TEST(GsButton, ANewRaisedBitmapResizesTheButtonInPlace) {
    Scene scene;
    FaceSet faces;
    GsButton* button = CreateButton(scene.form.get(), kLeft, kTop, faces.All(), nullptr, nullptr,
                                    scene.Background());
    scene.Show();
    auto small = Face(30, 20, kRaisedPixel);
    button->GetAppearance()->GetRaised()->Assign(small.get());
    EXPECT_EQ(button->GetBoundsRect(), vcl::Bounds(kLeft, kTop, 30, 20));
    RECT r = {};
    GetWindowRect(button->GetHandle(), &r);
    MapWindowPoints(HWND_DESKTOP, scene.form->GetHandle(), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(vcl::Rect(r.left, r.top, r.right, r.bottom), vcl::Bounds(kLeft, kTop, 30, 20));

    // Any other size asked for ends at the Raised bitmap's; other states do not resize.
    button->SetBounds(5, 6, 100, 100);
    EXPECT_EQ(button->GetBoundsRect(), vcl::Bounds(5, 6, 30, 20));
    SetWindowPos(button->GetHandle(), nullptr, 0, 0, 77, 77, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(button->GetBoundsRect(), vcl::Bounds(5, 6, 30, 20));
    button->GetAppearance()->SetHovered(faces.raised.get());
    EXPECT_EQ(button->GetBoundsRect(), vcl::Bounds(5, 6, 30, 20));

    // Before its window exists a button takes the size too.
    auto* later = new GsButton(scene.form.get());
    later->GetAppearance()->SetRaised(small.get());
    EXPECT_EQ(later->GetWidth(), 30);
    EXPECT_EQ(later->GetHeight(), 20);
}

TEST(GsButton, AFaceWithPartialAlphaIsBlendedOverItsPartOfTheBackground) {
    Scene scene;
    // One row of every kind of alpha; the second row repeats it, darker.
    const Bgra pixels[] = {{200, 100, 50, 0}, {200, 100, 50, 255}, {255, 255, 255, 128},
                           {1, 2, 3, 1},      {90, 180, 30, 200},  {0, 0, 0, 64}};
    constexpr int width = 6;
    vcl::TBitmap face;
    testpixels::Filled32(face, width, 2, {0, 0, 0, 0});
    for (int x = 0; x < width; ++x) {
        testpixels::Put32(face, x, 0, pixels[x]);
        const Bgra& p = pixels[x];
        testpixels::Put32(face, x, 1, {p[0] / 2, p[1] / 2, p[2] / 2, p[3]});
    }
    GsButton* button = CreateButton(scene.form.get(), 37, 11, {&face, nullptr, nullptr, nullptr},
                                    nullptr, nullptr, scene.Background());
    scene.Show();
    ASSERT_EQ(button->GetBoundsRect(), vcl::Bounds(37, 11, width, 2));
    auto shown = WindowPixels(button->GetHandle());
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < width; ++x) {
            // The blend of this one pixel over the background pixel under it.
            vcl::TBitmap under;
            const unsigned char* b = scene.Background()->ScanLine(11 + y) + 3 * (37 + x);
            testpixels::Filled24(under, 1, 1, {b[0], b[1], b[2]});
            vcl::TBitmap layer;
            testpixels::Filled32(layer, 1, 1, testpixels::At32(face, x, y));
            gs::BlendLayer(&under, vcl::Rect(0, 0, 1, 1), &layer, vcl::Point(0, 0), 255);
            EXPECT_EQ(At24(*shown, x, y), At24(under, 0, 0)) << x << "," << y;
        }
    }
    EXPECT_EQ(At24(*shown, 0, 0), (Bgr{scene.Background()->ScanLine(11)[3 * 37],
                                       scene.Background()->ScanLine(11)[3 * 37 + 1],
                                       scene.Background()->ScanLine(11)[3 * 37 + 2]}))
        << "alpha 0 is the background itself";
    EXPECT_EQ(At24(*shown, 1, 0), (Bgr{200, 100, 50})) << "alpha 255 is the face itself";
}

TEST(GsButton, TheBorrowedBackgroundFollowsANewPictureLoadedIntoIt) {
    Scene scene;
    auto face = Face(kWidth, kHeight, {255, 255, 255, 96});
    GsButton* button = CreateButton(scene.form.get(), kLeft, kTop, {face.get()}, nullptr, nullptr,
                                    scene.Background());
    vcl::TBitmap* borrowed = button->GetInputBkgnd();
    scene.Show();

    // The picture loads a new background into the bitmap it always had.
    vcl::TBitmap next;
    MakeBackground(next, kFormWidth, kFormHeight, 77);
    scene.background->GetPicture()->Assign(&next);
    ASSERT_EQ(scene.Background(), borrowed);
    button->Repaint();
    auto expected =
        ExpectedFace(&next, button->GetBoundsRect(), face.get(), "", nullptr, nullptr, kSingleLine);
    EXPECT_EQ(CountDifferences(*WindowPixels(button->GetHandle()), *expected, "new background"), 0);

    // Another background repaints at once; no background draws the face as it is.
    vcl::TBitmap other;
    MakeBackground(other, kFormWidth, kFormHeight, 150);
    button->SetInputBkgnd(&other);
    EXPECT_EQ(CountDifferences(*WindowPixels(button->GetHandle()),
                               *ExpectedFace(&other, button->GetBoundsRect(), face.get(), "",
                                             nullptr, nullptr, kSingleLine),
                               "set"),
              0);
    button->SetInputBkgnd(nullptr);
    button->Repaint();
    EXPECT_EQ(At24(*WindowPixels(button->GetHandle()), 3, 3), (Bgr{255, 255, 255}));
}

TEST_F(GsButtonMouse, ThePressedCaptionSinksByTheSunkenOffset) {
    Scene scene;
    FaceSet faces;
    GsButton* button =
        CreateButton(scene.form.get(), kLeft, kTop, faces.All(), "Ok", nullptr, scene.Background());
    scene.Show();
    ASSERT_TRUE(MoveOnto(button, 30, 12));
    ASSERT_TRUE(wintest::PumpUntil([&] { return button->IsHovered(); }));
    ASSERT_TRUE(RealMouse::Press());
    ASSERT_TRUE(wintest::PumpUntil([&] { return button->IsMousePressed(); }));
    ASSERT_EQ(button->GetState(), GsButtonState::Sunken);

    auto shown = WindowPixels(button->GetHandle());
    gs::GsTextRadiationEffect* sunken = button->GetTextEffect()->GetSunken();
    ASSERT_EQ(sunken->GetOffsetX(), 1);
    auto moved = ExpectedFace(scene.Background(), button->GetBoundsRect(), faces.sunken.get(), "Ok",
                              sunken, button->GetFont(), kSingleLine);
    EXPECT_EQ(CountDifferences(*shown, *moved, "sunken"), 0);

    // The same style without the offset is one pixel off: the offset really moved it.
    gs::GsTextRadiationEffect still;
    still.Assign(sunken);
    still.SetOffsetX(0);
    still.SetOffsetY(0);
    auto unmoved = ExpectedFace(scene.Background(), button->GetBoundsRect(), faces.sunken.get(),
                                "Ok", &still, button->GetFont(), kSingleLine);
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            differing += At24(*unmoved, x, y) != At24(*moved, x, y) ? 1 : 0;
    EXPECT_GT(differing, 10);
}

TEST_F(GsButtonMouse, RepeatedFiresMouseDownAgainWhileTheButtonIsHeldStill) {
    wintest::Recorder recorder; // outlives the buttons that report to it
    Scene scene;
    FaceSet faces;
    GsButton* button = CreateButton(scene.form.get(), kLeft, kTop, faces.All(), nullptr, nullptr,
                                    scene.Background());
    button->SetName("spin");
    button->SetRepeated(true);
    recorder.Watch(button);
    scene.Show();
    ASSERT_TRUE(MoveOnto(button, 30, 12));
    ASSERT_TRUE(wintest::PumpUntil([&] { return button->IsHovered(); }));
    ASSERT_TRUE(RealMouse::Press());
    const auto downs = [&] {
        int n = 0;
        for (const std::string& line : recorder.lines)
            n += line == "spin downL 30,12" ? 1 : 0;
        return n;
    };
    EXPECT_TRUE(wintest::PumpUntil([&] { return downs() >= 3; }, 20000))
        << "one press, then one more per hover period: " << testing::PrintToString(recorder.lines);
    EXPECT_EQ(button->GetState(), GsButtonState::Sunken);
    ASSERT_TRUE(RealMouse::Release());
    ASSERT_TRUE(wintest::PumpUntil([&] { return !button->IsMousePressed(); }));
    EXPECT_EQ(recorder.lines.front(), "spin enter");
}

TEST(GsButton, SpaceAndEnterOnlyShowThePressedLook) {
    wintest::Recorder recorder; // outlives the buttons that report to it
    Scene scene;
    FaceSet faces;
    GsButton* button = CreateButton(scene.form.get(), kLeft, kTop, faces.All(), nullptr, nullptr,
                                    scene.Background());
    button->SetName("ok");
    button->SetModalResult(vcl::mrOk);
    button->SetTabStop(true);
    recorder.Watch(button);
    scene.Show();
    button->SetFocus();
    ASSERT_TRUE(wintest::PumpUntil([&] { return button->Focused(); }));
    for (WORD key : {VK_SPACE, VK_RETURN}) {
        PostMessageA(button->GetHandle(), WM_KEYDOWN, key, 1);
        ASSERT_TRUE(wintest::PumpUntil([&] { return button->IsKeyPressed(); }));
        PostMessageA(button->GetHandle(), WM_KEYUP, key, 0xC0000001);
        ASSERT_TRUE(wintest::PumpUntil([&] { return !button->IsKeyPressed(); }));
    }
    EXPECT_TRUE(recorder.lines.empty());
    EXPECT_EQ(scene.form->GetModalResult(), vcl::mrNone);
}

TEST(GsButton, WordWrapBreaksTheCaptionIntoCentredLinesFromTheTop) {
    Scene scene;
    auto face = Face(64, 40, {60, 50, 40, 255});
    GsButton* button = CreateButton(scene.form.get(), kLeft, kTop, {face.get()},
                                    "Power Saving Mode", nullptr, scene.Background());
    scene.Show();
    const vcl::TRect bounds = button->GetBoundsRect();
    gs::GsTextRadiationEffect* raised = button->GetTextEffect()->GetRaised();
    auto single = ExpectedFace(scene.Background(), bounds, face.get(), button->GetCaption(), raised,
                               button->GetFont(), kSingleLine);
    EXPECT_EQ(CountDifferences(*WindowPixels(button->GetHandle()), *single, "one line"), 0);

    button->SetWordWrap(true);
    button->Update();
    auto wrapped = ExpectedFace(scene.Background(), bounds, face.get(), button->GetCaption(),
                                raised, button->GetFont(), DT_CENTER | DT_WORDBREAK);
    auto shown = WindowPixels(button->GetHandle());
    EXPECT_EQ(CountDifferences(*shown, *wrapped, "wrapped"), 0);
    // Two lines of text starting at the top, nothing in the bottom rows.
    int firstTextRow = -1;
    int lastTextRow = -1;
    for (int y = 0; y < bounds.Height(); ++y)
        for (int x = 0; x < bounds.Width(); ++x)
            if (At24(*shown, x, y) != Bgr{60, 50, 40}) {
                firstTextRow = firstTextRow < 0 ? y : firstTextRow;
                lastTextRow = y;
            }
    EXPECT_LT(firstTextRow, 4);
    EXPECT_GT(lastTextRow - firstTextRow, 16) << "more than one line";
    EXPECT_LT(lastTextRow, bounds.Height() - 4);
}

TEST(GsButton, ModalResultClosesAModalFormWithIt) {
    wintest::Recorder recorder; // outlives the buttons that report to it
    Scene scene;
    FaceSet faces;
    GsButton* button = CreateButton(scene.form.get(), kLeft, kTop, faces.All(), nullptr, nullptr,
                                    scene.Background());
    button->SetModalResult(vcl::mrCancel);
    button->SetName("cancel");
    recorder.Watch(button);
    HWND window = button->GetHandle();
    PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(scene.form->ShowModal(), vcl::mrCancel);
    EXPECT_FALSE(scene.form->GetVisible());
    EXPECT_EQ(recorder.lines, (Lines{"cancel downL 5,5", "cancel click", "cancel upL 5,5"}));
}

TEST(GsButton, TheViewBuildersSetUpReachesEveryPart) {
    Scene scene;
    FaceSet faces;
    GsButton* button = CreateButton(scene.form.get(), 148, 15, faces.Close(), nullptr, "Close",
                                    scene.Background());
    EXPECT_EQ(button->GetHint(), "Close");
    EXPECT_TRUE(button->GetShowHint());
    EXPECT_TRUE(button->GetVisible());
    EXPECT_EQ(button->GetInputBkgnd(), scene.Background());
    // The font set on the button went to the Raised style, and from there into the styles
    // made afterwards.
    gs::GsButtonOuterGlowTextEffect* effect = button->GetTextEffect();
    EXPECT_EQ(effect->GetRaised()->GetFont()->GetName(), "Arial");
    EXPECT_EQ(effect->GetRaised()->GetFont()->GetColor(), kFontColor);
    EXPECT_EQ(effect->GetFocused()->GetFont()->GetName(), "Arial");
    EXPECT_EQ(effect->GetHovered()->GetFont()->GetColor(), kHoveredColor);
    EXPECT_EQ(effect->GetHovered()->GetRadius(), 5u);
    EXPECT_EQ(effect->GetSunken()->GetOffsetY(), 1);
    EXPECT_EQ(effect->GetActive()->GetRadius(), 0u) << "made from Raised, not from Hovered";
    EXPECT_TRUE(button->GetAutoSize());
    EXPECT_TRUE(button->GetControlStyle().Contains(vcl::csOpaque));
    EXPECT_EQ(button->GetModalResult(), vcl::mrNone);
    EXPECT_FALSE(button->GetRepeated());
    EXPECT_FALSE(button->GetWordWrap());
    EXPECT_EQ(button->GetShownIndex(), -1) << "not painted yet";
    // A later font change reaches Raised only.
    button->GetFont()->SetColor(vcl::clRed);
    EXPECT_EQ(effect->GetRaised()->GetFont()->GetColor(), vcl::clRed);
    EXPECT_EQ(effect->GetFocused()->GetFont()->GetColor(), kFontColor);
}

TEST(GsButton, ChangingTheBitmapOnShowRepaintsAndOthersDoNot) {
    Scene scene;
    FaceSet faces;
    GsButton* button = CreateButton(scene.form.get(), kLeft, kTop, faces.All(), nullptr, nullptr,
                                    scene.Background());
    scene.Show();
    ASSERT_TRUE(wintest::PumpUntil([&] { return button->GetShownIndex() == 0; }));
    ValidateRect(button->GetHandle(), nullptr);
    button->GetAppearance()->SetSunken(faces.hovered.get());
    EXPECT_FALSE(GetUpdateRect(button->GetHandle(), nullptr, FALSE)) << "Sunken is not on show";
    auto flat = Face(kWidth, kHeight, kActivePixel);
    button->GetAppearance()->SetRaised(flat.get());
    EXPECT_TRUE(GetUpdateRect(button->GetHandle(), nullptr, FALSE));
    button->Update();
    EXPECT_EQ(Shown(button), Colour(kActivePixel));
}

TEST(GsButton, LoadingAPictureFileReportsItsStateAndSizesTheButton) {
    Scene scene;
    auto* button = new GsButton(scene.form.get());
    button->SetParent(scene.form.get());
    button->SetLeft(40);
    const std::string folder = KV_RESOURCE_DIR "/";
    LoadPngFile(folder + "close_o.png", *button->GetAppearance()->GetHovered());
    EXPECT_EQ(button->GetWidth(), 0) << "Hovered does not size the button";
    LoadPngFile(folder + "close_n.png", *button->GetAppearance()->GetRaised());
    EXPECT_EQ(button->GetBoundsRect(), vcl::Bounds(40, 0, 24, 24));
    EXPECT_EQ(button->GetAppearance()->GetHovered()->GetPixelFormat(), vcl::pf32bit);
}

TEST_F(GsButtonMouse, DestroyingAHoveredButtonLeavesNoHandleBehind) {
    wintest::PumpFor(50);
    const wintest::HandleSnapshot before = wintest::HandleSnapshot::Take();
    {
        Scene scene;
        FaceSet faces;
        GsButton* button = CreateButton(scene.form.get(), kLeft, kTop, faces.All(), "Ok", nullptr,
                                        scene.Background());
        scene.Show();
        ASSERT_TRUE(MoveOnto(button, 30, 12));
        ASSERT_TRUE(wintest::PumpUntil([&] { return button->IsHovered(); }));
        ASSERT_TRUE(RealMouse::Press());
        ASSERT_TRUE(wintest::PumpUntil([&] { return button->IsMousePressed(); }));
    }
    ASSERT_TRUE(RealMouse::Release());
    wintest::PumpFor(50);
    const wintest::HandleSnapshot after = wintest::HandleSnapshot::Take();
    EXPECT_EQ(after.windows, before.windows);
    EXPECT_EQ(after.owned, before.owned);
    EXPECT_EQ(after.gdiObjects, before.gdiObjects);
}
