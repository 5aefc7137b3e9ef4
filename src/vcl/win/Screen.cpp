#include "vcl/win/Screen.h"

#include <windows.h>

namespace vcl {

namespace {
TScreen g_screen;
} // namespace

TScreen* const Screen = &g_screen;

int TScreen::GetWidth() const {
    return GetSystemMetrics(SM_CXSCREEN);
}

int TScreen::GetHeight() const {
    return GetSystemMetrics(SM_CYSCREEN);
}

TRect TScreen::GetWorkAreaRect() const {
    RECT r = {};
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0))
        return Rect(0, 0, GetWidth(), GetHeight());
    return Rect(r.left, r.top, r.right, r.bottom);
}

} // namespace vcl
