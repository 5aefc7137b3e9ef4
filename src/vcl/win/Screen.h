#pragma once
// TScreen: the size of the primary display.

#include "vcl/core/Types.h"

namespace vcl {

class TScreen {
public:
    int GetWidth() const;
    int GetHeight() const;
    // The part of the screen not covered by the task bar.
    TRect GetWorkAreaRect() const;
};

extern TScreen* const Screen;

} // namespace vcl
