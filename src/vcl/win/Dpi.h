#pragma once
// The DPI the program's windows are drawn for. The program is aware of each monitor's DPI;
// the functions that tell it are looked up at run time, since older systems lack them:
//   GetWindowDpi      the DPI of the monitor the window is on: GetDpiForWindow (Windows 10),
//                     else GetDpiForMonitor (Windows 8.1), else the system DPI
//   GetSystemDpi      the DPI of the screen as a whole (Windows 7 and 8 have only this)
//   GetSmallIconSize  the side of a small icon (the notification area's) at a DPI
//   ReadDpiChange     what WM_DPICHANGED says: the new DPI and the rectangle the system
//                     suggests for the window there

#include <windows.h>

namespace vcl {

// The messages of a change of DPI (Windows 8.1 and 10 1703); the headers name them only for
// builds that target those systems.
constexpr UINT kDpiChangedMessage = 0x02E0;       // WM_DPICHANGED
constexpr UINT kGetDpiScaledSizeMessage = 0x02E4; // WM_GETDPISCALEDSIZE

int GetWindowDpi(HWND window);
int GetSystemDpi();
int GetSmallIconSize(int dpi);

struct DpiChange {
    int dpi = 0;
    RECT suggested = {};
};

// wParam holds the new DPI twice (x and y, always equal); lParam the suggested rectangle
// in screen coordinates of the new DPI. A null lParam leaves the rectangle empty.
DpiChange ReadDpiChange(WPARAM wParam, LPARAM lParam);

} // namespace vcl
