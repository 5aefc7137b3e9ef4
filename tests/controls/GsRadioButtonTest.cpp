// GsRadioButton on a real form under Wine: checking one unchecks its group under its
// parent, clicks and Space check it, an unchanged Checked repaints nothing, and its looks
// come from the checked or the unchecked set.

#include "ButtonTesting.h"
#include "vclwin/TestControls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace buttontest;
using gs::GsButtonState;
using gs::GsRadioButton;
using testpixels::At24;
using Lines = std::vector<std::string>;

namespace {

constexpr Bgra kUncheckedPixel = {40, 40, 200, 255};
constexpr Bgra kUncheckedHoveredPixel = {40, 200, 40, 255};
constexpr Bgra kCheckedPixel = {200, 40, 40, 255};
constexpr Bgra kCheckedHoveredPixel = {0, 200, 200, 255};

Bgr Colour(Bgra pixel) {
    return {pixel[0], pixel[1], pixel[2]};
}

// The mode buttons' four pictures, 24 x 18 like the program's.
struct RadioFaceSet {
    std::unique_ptr<vcl::TBitmap> raised = Face(24, 18, kUncheckedPixel);
    std::unique_ptr<vcl::TBitmap> hovered = Face(24, 18, kUncheckedHoveredPixel);
    std::unique_ptr<vcl::TBitmap> checked = Face(24, 18, kCheckedPixel);
    std::unique_ptr<vcl::TBitmap> checkedHovered = Face(24, 18, kCheckedHoveredPixel);

    RadioFaces All() const {
        return {raised.get(), hovered.get(), checked.get(), checkedHovered.get()};
    }
};

// A radio button that counts its paints.
class CountingRadio : public GsRadioButton {
public:
    using GsRadioButton::GsRadioButton;
    int paints = 0;

protected:
    void Paint() override {
        ++paints;
        GsRadioButton::Paint();
    }
};

bool WaitsForRepaint(vcl::TWinControl* control) {
    return GetUpdateRect(control->GetHandle(), nullptr, FALSE) != FALSE;
}

Bgr Shown(GsRadioButton* radio) {
    return At24(*WindowPixels(radio->GetHandle()), 3, 3);
}

} // namespace

TEST(GsRadioButton, CheckingOneUnchecksItsGroupUnderTheSameParent) {
    Scene scene;
    RadioFaceSet faces;
    vcl::TBitmap* background = scene.Background();
    GsRadioButton* a =
        CreateRadioButton(scene.form.get(), 10, 10, faces.All(), nullptr, "", 0, background);
    GsRadioButton* b =
        CreateRadioButton(scene.form.get(), 40, 10, faces.All(), nullptr, "", 0, background);
    GsRadioButton* other =
        CreateRadioButton(scene.form.get(), 70, 10, faces.All(), nullptr, "", 1, background);
    // A panel of its own: the same group index under another parent.
    auto* box = new wintest::Panel(scene.form.get(), scene.form.get(), vcl::Bounds(100, 40, 80, 40),
                                   Rgb(0, 0, 0));
    GsRadioButton* elsewhere =
        CreateRadioButton(box, 5, 5, faces.All(), nullptr, "", 0, background);

    struct Step {
        GsRadioButton* check;
        bool a, b, other, elsewhere;
    } const steps[] = {
        {a, true, false, false, false},       {other, true, false, true, false},
        {elsewhere, true, false, true, true}, {b, false, true, true, true},
        {a, true, false, true, true},
    };
    for (const Step& step : steps) {
        step.check->SetChecked(true);
        EXPECT_EQ(a->GetChecked(), step.a);
        EXPECT_EQ(b->GetChecked(), step.b);
        EXPECT_EQ(other->GetChecked(), step.other);
        EXPECT_EQ(elsewhere->GetChecked(), step.elsewhere);
    }
    // Unchecking touches nobody else.
    a->SetChecked(false);
    EXPECT_FALSE(a->GetChecked());
    EXPECT_FALSE(b->GetChecked());
}

TEST(GsRadioButton, CheckingACheckedButtonRepaintsNothing) {
    Scene scene;
    RadioFaceSet faces;
    auto* radio = new CountingRadio(scene.form.get());
    radio->SetParent(scene.form.get());
    radio->GetAppearance()->GetUnchecked()->SetRaised(faces.raised.get());
    radio->GetAppearance()->GetChecked()->SetRaised(faces.checked.get());
    radio->SetInputBkgnd(scene.Background());
    GsRadioButton* sibling = CreateRadioButton(scene.form.get(), 60, 10, faces.All(), nullptr,
                                               nullptr, 0, scene.Background());
    radio->SetChecked(true);
    scene.Show();
    ASSERT_TRUE(wintest::PumpUntil([&] { return !WaitsForRepaint(radio) && radio->paints > 0; }));
    EXPECT_EQ(Shown(radio), Colour(kCheckedPixel));
    ValidateRect(sibling->GetHandle(), nullptr);
    const int paints = radio->paints;

    radio->SetChecked(true);
    EXPECT_FALSE(WaitsForRepaint(radio));
    EXPECT_FALSE(WaitsForRepaint(sibling));
    wintest::PumpFor(30);
    EXPECT_EQ(radio->paints, paints);

    radio->SetChecked(false);
    EXPECT_TRUE(WaitsForRepaint(radio));
    radio->Update();
    EXPECT_EQ(Shown(radio), Colour(kUncheckedPixel));
}

TEST(GsRadioButton, SpaceChecksItAndClicks) {
    wintest::Recorder recorder; // outlives the buttons that report to it
    Scene scene;
    RadioFaceSet faces;
    GsRadioButton* radio = CreateRadioButton(scene.form.get(), 10, 10, faces.All(), nullptr, "", 0,
                                             scene.Background());
    GsRadioButton* sibling = CreateRadioButton(scene.form.get(), 60, 10, faces.All(), nullptr, "",
                                               0, scene.Background());
    radio->SetName("radio");
    radio->SetTabStop(true);
    sibling->SetChecked(true);
    recorder.Watch(radio);
    scene.Show();
    radio->SetFocus();
    ASSERT_TRUE(wintest::PumpUntil([&] { return radio->Focused(); }));

    // Enter shows the pressed look only; Space checks and clicks.
    PostMessageA(radio->GetHandle(), WM_KEYDOWN, VK_RETURN, 1);
    PostMessageA(radio->GetHandle(), WM_KEYUP, VK_RETURN, 0xC0000001);
    wintest::PumpFor(100);
    EXPECT_FALSE(radio->GetChecked());
    EXPECT_TRUE(recorder.lines.empty());

    PostMessageA(radio->GetHandle(), WM_KEYDOWN, VK_SPACE, 1);
    ASSERT_TRUE(wintest::PumpUntil([&] { return radio->GetChecked(); }));
    PostMessageA(radio->GetHandle(), WM_KEYUP, VK_SPACE, 0xC0000001);
    ASSERT_TRUE(wintest::PumpUntil([&] { return !radio->IsKeyPressed(); }));
    EXPECT_FALSE(sibling->GetChecked());
    EXPECT_EQ(recorder.lines, (Lines{"radio click"}));

    // A key handler that takes the space away keeps the click from happening.
    struct Swallow {
        void KeyPress(vcl::TObject*, char& key) { key = 0; }
    } swallow;
    radio->SetOnKeyPress(vcl::TKeyPressEvent(&swallow, &Swallow::KeyPress));
    sibling->SetChecked(true);
    PostMessageA(radio->GetHandle(), WM_KEYDOWN, VK_SPACE, 1);
    PostMessageA(radio->GetHandle(), WM_KEYUP, VK_SPACE, 0xC0000001);
    ASSERT_TRUE(wintest::PumpUntil([&] { return !radio->IsKeyPressed(); }));
    wintest::PumpFor(50);
    EXPECT_FALSE(radio->GetChecked());
    EXPECT_EQ(recorder.lines, (Lines{"radio click"}));
}

TEST(GsRadioButton, ClicksAndDoubleClicksCheckIt) {
    wintest::Recorder recorder; // outlives the buttons that report to it
    Scene scene;
    RadioFaceSet faces;
    GsRadioButton* radio = CreateRadioButton(scene.form.get(), 10, 10, faces.All(), nullptr, "", 0,
                                             scene.Background());
    radio->SetName("radio");
    recorder.Watch(radio);
    HWND window = radio->GetHandle();
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    EXPECT_TRUE(radio->GetChecked());
    radio->SetChecked(false);
    SendMessageA(window, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    EXPECT_TRUE(radio->GetChecked());
    EXPECT_EQ(recorder.lines, (Lines{"radio downL 3,3", "radio click", "radio upL 3,3",
                                     "radio dblclick", "radio downL2 3,3", "radio upL 3,3"}));
}

TEST(GsRadioButton, ShowsTheCheckedSetAndFallsBackToTheUncheckedOne) {
    Scene scene;
    RadioFaceSet faces;
    GsRadioButton* radio = CreateRadioButton(scene.form.get(), 10, 10, faces.All(), nullptr, "", 0,
                                             scene.Background());
    scene.Show();
    radio->Update();
    EXPECT_EQ(Shown(radio), Colour(kUncheckedPixel));
    EXPECT_EQ(radio->GetShownIndex(), 0);
    radio->SetChecked(true);
    radio->Update();
    EXPECT_EQ(Shown(radio), Colour(kCheckedPixel));
    EXPECT_EQ(radio->GetShownIndex(), 0) << "reduced to 0-5";
    EXPECT_EQ(radio->GetState(), GsButtonState::Raised);

    // An empty checked set: the checked button shows the unchecked set.
    radio->GetAppearance()->GetChecked()->GetRaised()->SetSize(0, 0);
    radio->GetAppearance()->GetChecked()->GetHovered()->SetSize(0, 0);
    radio->Repaint();
    EXPECT_EQ(Shown(radio), Colour(kUncheckedPixel));
    // Its size stays the unchecked Raised bitmap's.
    EXPECT_EQ(radio->GetBoundsRect(), vcl::Bounds(10, 10, 24, 18));
}

TEST(GsRadioButton, AChangeOfTheBitmapOnShowRepaintsInEitherSet) {
    Scene scene;
    RadioFaceSet faces;
    GsRadioButton* radio = CreateRadioButton(scene.form.get(), 10, 10, faces.All(), nullptr, "", 0,
                                             scene.Background());
    radio->SetChecked(true);
    scene.Show();
    radio->Update();
    ASSERT_EQ(Shown(radio), Colour(kCheckedPixel));

    struct Case {
        const char* what;
        gs::GsButtonAppearance* set;
        bool repaints;
    } const cases[] = {
        {"unchecked Raised, same number, not on show", radio->GetAppearance()->GetUnchecked(),
         false},
        {"checked Raised, on show", radio->GetAppearance()->GetChecked(), true},
    };
    auto fresh = Face(24, 18, {10, 20, 30, 255});
    for (const Case& c : cases) {
        ValidateRect(radio->GetHandle(), nullptr);
        c.set->SetRaised(fresh.get());
        EXPECT_EQ(WaitsForRepaint(radio), c.repaints) << c.what;
    }
    radio->Update();
    EXPECT_EQ(Shown(radio), (Bgr{10, 20, 30}));
}

TEST(GsRadioButton, TheFontGoesToTheUncheckedRaisedStyle) {
    Scene scene;
    RadioFaceSet faces;
    GsRadioButton* radio = CreateRadioButton(scene.form.get(), 10, 10, faces.All(), nullptr, "", 3,
                                             scene.Background());
    gs::GsRadioButtonOuterGlowTextEffect* effect = radio->GetTextEffect();
    EXPECT_EQ(effect->GetUnchecked()->GetRaised()->GetFont()->GetName(), "Arial");
    EXPECT_EQ(effect->GetUnchecked()->GetRaised()->GetFont()->GetColor(), kFontColor);
    EXPECT_EQ(effect->GetChecked()->GetRaised()->GetFont()->GetName(), "Arial")
        << "the checked set copies the unchecked one";
    EXPECT_EQ(radio->GetGroupIndex(), 3);
    EXPECT_TRUE(radio->GetShowHint()) << "an empty hint still turns it on";
    EXPECT_EQ(radio->GetHint(), "");
}
