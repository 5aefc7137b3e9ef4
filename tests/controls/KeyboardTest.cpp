// The keyboard on the main window's buttons: Tab walks the close button and the mode pair,
// which is one stop entered at its checked button; the arrows move the focus and the check
// within the pair, as a click would; the focused button shows its focused look.

#include "ButtonTesting.h"
#include "vclwin/WinSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace buttontest;

namespace {

struct Clicks {
    std::vector<std::string> lines;
    void OnClick(vcl::TObject* sender) {
        lines.push_back(static_cast<vcl::TControl*>(sender)->GetAccessibleName());
    }
};

// A key as the focused window receives it.
void Press(WORD key) {
    HWND focus = GetFocus();
    SendMessageA(focus, WM_KEYDOWN, key, 0);
    SendMessageA(focus, WM_KEYUP, key, 0xC0000000);
}

} // namespace

TEST(Keyboard, TheModePairIsOneTabStopAndTheArrowsMoveItsCheck) {
    ModeScene s;
    s.powerSaving->SetChecked(true);
    Clicks clicks;
    for (gs::GsRadioButton* radio : {s.performance, s.powerSaving})
        radio->SetOnClick(vcl::TNotifyEvent(&clicks, &Clicks::OnClick));
    s.close->SetFocus();
    ASSERT_TRUE(wintest::PumpUntil([&] { return s.close->Focused(); }));

    // The pair is entered at its checked button, and left for the close button.
    Press(VK_TAB);
    EXPECT_TRUE(s.powerSaving->Focused());
    Press(VK_TAB);
    EXPECT_TRUE(s.close->Focused());
    Press(VK_TAB);
    EXPECT_TRUE(s.powerSaving->Focused());

    // The arrows, round the end in both directions, each a click on the button reached.
    struct Step {
        WORD key;
        gs::GsRadioButton* focused;
    };
    for (const Step& step :
         {Step{VK_LEFT, s.performance}, Step{VK_LEFT, s.powerSaving}, Step{VK_DOWN, s.performance},
          Step{VK_UP, s.powerSaving}, Step{VK_RIGHT, s.performance}}) {
        Press(step.key);
        EXPECT_TRUE(step.focused->Focused()) << step.key;
        EXPECT_TRUE(step.focused->GetChecked()) << step.key;
    }
    EXPECT_EQ(clicks.lines,
              (std::vector<std::string>{"Surgent Phase Performance Mode", "Power Saving Mode",
                                        "Surgent Phase Performance Mode", "Power Saving Mode",
                                        "Surgent Phase Performance Mode"}));
    EXPECT_FALSE(s.powerSaving->GetChecked());

    // The pair is now entered at the other button.
    Press(VK_TAB);
    EXPECT_TRUE(s.close->Focused());
    Press(VK_TAB);
    EXPECT_TRUE(s.performance->Focused());

    // A focused button shows its focused look (the hovered face, as no focused one is
    // loaded), the others their own.
    EXPECT_EQ(s.performance->GetState(), gs::GsButtonState::Focused);
    EXPECT_EQ(s.close->GetState(), gs::GsButtonState::Raised);
}

TEST(Keyboard, WithNoneCheckedThePairIsEnteredAtItsFirstButton) {
    ModeScene s;
    s.close->SetFocus();
    ASSERT_TRUE(wintest::PumpUntil([&] { return s.close->Focused(); }));
    Press(VK_TAB);
    EXPECT_TRUE(s.performance->Focused());
    Press(VK_TAB);
    EXPECT_TRUE(s.close->Focused());
    // A button that cannot take the focus is passed over by the arrows.
    s.performance->SetFocus();
    s.powerSaving->SetEnabled(false);
    Press(VK_RIGHT);
    EXPECT_TRUE(s.performance->Focused());
    EXPECT_FALSE(s.powerSaving->GetChecked());
}
