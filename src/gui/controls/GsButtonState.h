#pragma once
// The six looks of a skinned button and the two decisions behind them, free of any window
// code so that they can be checked on every build:
//   ChooseButtonState   the look that the control's flags call for
//   ShownButtonState    the look that a set of state bitmaps can show for it (the fall-back)
//   ShownRadioState     the same over a radio button's unchecked and checked sets
//
// A shown index names the state whose bitmap is really drawn, 0-5; a radio button adds
// kCheckedShownOffset when the bitmap comes from its checked set (6-11).

#include "vcl/core/Set.h"

#include <cstdint>

namespace gs {

enum class GsButtonState : std::uint8_t {
    Raised = 0,   // normal
    Sunken = 1,   // pressed
    Hovered = 2,  // the mouse is over it
    Disabled = 3, // not Enabled
    Focused = 4,  // it has the keyboard focus
    Active = 5    // focused and hovered
};

constexpr int kButtonStateCount = 6;
constexpr int kCheckedShownOffset = 6;

// The states whose bitmaps are not empty.
using GsStateSet = vcl::TSet<GsButtonState>;

// What the control knows about itself when it is about to paint.
struct ButtonFlags {
    bool enabled = true;
    bool focused = false;      // it has the input focus
    bool keyPressed = false;   // Space or Enter is held down on it
    bool hovered = false;      // the mouse is over it
    bool mousePressed = false; // the left button went down on it and is not up yet
};

// Disabled wins; a focused control is Active or Focused, never Sunken; a key press sinks
// it; a mouse press sinks it only while the mouse is over it.
GsButtonState ChooseButtonState(const ButtonFlags& flags);

// The state whose bitmap shows for `state` (any value outside 0-5, negative ones too,
// counts as Raised): the state itself when it has a bitmap; otherwise Sunken, Focused and
// Active try Hovered, Hovered and Disabled try Raised. Raised is the last word: with no
// Raised bitmap either, the answer is Raised and nothing is drawn.
int ShownButtonState(int state, GsStateSet present);

// A radio button's shown index, 0-11: a checked button shows its checked set's bitmap
// (index + 6) when that set has a usable one after its own fall-back, else the unchecked
// set's, as an unchecked button does.
int ShownRadioState(bool checked, int state, GsStateSet uncheckedPresent,
                    GsStateSet checkedPresent);

} // namespace gs
