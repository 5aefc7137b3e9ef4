#pragma once
// The pictures of the two shadows in the program's picture folder: 32 bits, black, their
// alpha the shadow's strength. The main window's shadow comes in the layout sizes of the
// window itself, so window and shadow are always chosen by the same rule.

#include "gui/widget/LayoutSize.h"

namespace gs {

constexpr const char* ShadowPictureFile(LayoutSize layout) {
    switch (layout) {
    case LayoutSize::Large:
        return "tbg_00_shadow.png";
    case LayoutSize::Medium:
        return "tbg_01_shadow.png";
    case LayoutSize::Small:
        break;
    }
    return "tbg_02_shadow.png";
}

constexpr const char* kWarnShadowPictureFile = "pop_01_shadow.png";

} // namespace gs
