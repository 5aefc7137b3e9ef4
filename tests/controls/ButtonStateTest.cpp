// The two decisions behind a skinned button's look, on every build: which state the
// control's flags call for, and which state's bitmap a set can show for it.

#include "gui/controls/GsButtonState.h"

#include <gtest/gtest.h>

#include <climits>

using gs::ButtonFlags;
using gs::GsButtonState;
using gs::GsStateSet;

namespace {

constexpr GsButtonState Raised = GsButtonState::Raised;
constexpr GsButtonState Sunken = GsButtonState::Sunken;
constexpr GsButtonState Hovered = GsButtonState::Hovered;
constexpr GsButtonState Disabled = GsButtonState::Disabled;
constexpr GsButtonState Focused = GsButtonState::Focused;
constexpr GsButtonState Active = GsButtonState::Active;

const GsStateSet kAll{Raised, Sunken, Hovered, Disabled, Focused, Active};

} // namespace

TEST(ButtonState, TheFlagsChooseTheLook) {
    struct Case {
        const char* name;
        ButtonFlags flags;
        GsButtonState expected;
    };
    // Flags: enabled, focused, key pressed, hovered, mouse pressed.
    const Case cases[] = {
        {"at rest", {true, false, false, false, false}, Raised},
        {"mouse over it", {true, false, false, true, false}, Hovered},
        {"pressed under the mouse", {true, false, false, true, true}, Sunken},
        {"held and moved out", {true, false, false, false, true}, Raised},
        {"key held", {true, false, true, false, false}, Sunken},
        {"key held under the mouse", {true, false, true, true, false}, Sunken},
        {"focused", {true, true, false, false, false}, Focused},
        {"focused under the mouse", {true, true, false, true, false}, Active},
        {"focused never sinks", {true, true, true, true, true}, Active},
        {"focused, key held", {true, true, true, false, false}, Focused},
        {"disabled wins", {false, true, true, true, true}, Disabled},
        {"disabled at rest", {false, false, false, false, false}, Disabled},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gs::ChooseButtonState(c.flags), c.expected) << c.name;
}

TEST(ButtonState, MissingBitmapsFallBackToHoveredThenRaised) {
    struct Case {
        const char* name;
        GsStateSet present;
        int state;
        int shown;
    };
    const GsStateSet raisedHovered{Raised, Hovered};
    const Case cases[] = {
        {"every bitmap", kAll, 0, 0},
        {"every bitmap", kAll, 1, 1},
        {"every bitmap", kAll, 3, 3},
        {"every bitmap", kAll, 5, 5},
        {"Raised and Hovered: Sunken", raisedHovered, 1, 2},
        {"Raised and Hovered: Hovered", raisedHovered, 2, 2},
        {"Raised and Hovered: Disabled", raisedHovered, 3, 0},
        {"Raised and Hovered: Focused", raisedHovered, 4, 2},
        {"Raised and Hovered: Active", raisedHovered, 5, 2},
        {"close button: Disabled", {Raised, Sunken, Hovered}, 3, 0},
        {"Raised only: Active in two steps", {Raised}, 5, 0},
        {"Raised only: Sunken in two steps", {Raised}, 1, 0},
        {"out of range 6", kAll, 6, 0},
        {"out of range 7", kAll, 7, 0},
        {"negative", kAll, -1, 0},
        {"most negative", kAll, INT_MIN, 0},
        {"largest", kAll, INT_MAX, 0},
        {"nothing at all stops at Raised", {}, 5, 0},
        {"no Raised: Hovered is kept", {Hovered}, 1, 2},
        {"no Raised: the search stops there", {Hovered}, 3, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gs::ShownButtonState(c.state, c.present), c.shown)
            << c.name << " (state " << c.state << ")";
}

TEST(ButtonState, ARadioButtonShowsItsCheckedSetWhenThatSetHasABitmap) {
    struct Case {
        const char* name;
        bool checked;
        int state;
        GsStateSet unchecked;
        GsStateSet checkedSet;
        int shown;
    };
    const GsStateSet program{Raised, Hovered}; // the mode buttons' pictures, in both sets
    const Case cases[] = {
        {"unchecked at rest", false, 0, program, program, 0},
        {"unchecked hovered", false, 2, program, program, 2},
        {"unchecked pressed", false, 1, program, program, 2},
        {"checked at rest", true, 0, program, program, 6},
        {"checked hovered", true, 2, program, program, 8},
        {"checked pressed", true, 1, program, program, 8},
        {"checked, no checked Hovered", true, 2, program, {Raised}, 6},
        {"checked, empty checked set", true, 2, program, {}, 2},
        {"checked, empty checked set, disabled", true, 3, program, {}, 0},
        {"checked set only has Hovered", true, 0, program, {Hovered}, 0},
        {"checked set only has Hovered, hovered", true, 2, program, {Hovered}, 8},
        {"unchecked ignores the checked set", false, 2, {Raised}, kAll, 0},
        {"state out of range while checked", true, 9, program, program, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gs::ShownRadioState(c.checked, c.state, c.unchecked, c.checkedSet), c.shown)
            << c.name;
}
