#include "gui/controls/GsButtonState.h"

namespace gs {

GsButtonState ChooseButtonState(const ButtonFlags& flags) {
    if (!flags.enabled)
        return GsButtonState::Disabled;
    if (flags.focused)
        return flags.hovered ? GsButtonState::Active : GsButtonState::Focused;
    if (flags.keyPressed)
        return GsButtonState::Sunken;
    if (!flags.hovered)
        return GsButtonState::Raised;
    return flags.mousePressed ? GsButtonState::Sunken : GsButtonState::Hovered;
}

namespace {

GsButtonState FallBack(GsButtonState state) {
    switch (state) {
    case GsButtonState::Sunken:
    case GsButtonState::Focused:
    case GsButtonState::Active:
        return GsButtonState::Hovered;
    case GsButtonState::Hovered:
    case GsButtonState::Disabled:
    case GsButtonState::Raised:
        break;
    }
    return GsButtonState::Raised;
}

} // namespace

int ShownButtonState(int state, GsStateSet present) {
    // Compared unsigned, so that a negative state is out of range as well.
    GsButtonState s = static_cast<unsigned>(state) < static_cast<unsigned>(kButtonStateCount)
                          ? static_cast<GsButtonState>(state)
                          : GsButtonState::Raised;
    // At most two steps: Sunken, Focused and Active to Hovered, Hovered to Raised.
    while (!present.Contains(s) && s != GsButtonState::Raised)
        s = FallBack(s);
    return static_cast<int>(s);
}

int ShownRadioState(bool checked, int state, GsStateSet uncheckedPresent,
                    GsStateSet checkedPresent) {
    if (checked) {
        const int shown = ShownButtonState(state, checkedPresent);
        if (checkedPresent.Contains(static_cast<GsButtonState>(shown)))
            return shown + kCheckedShownOffset;
    }
    return ShownButtonState(state, uncheckedPresent);
}

} // namespace gs
