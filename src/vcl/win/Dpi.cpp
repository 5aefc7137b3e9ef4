#include "vcl/win/Dpi.h"

#include "rtl/Library.h"
#include "vcl/core/DisplayScale.h"
#include "vcl/win/Handles.h"

namespace vcl {

namespace {

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
using GetSystemMetricsForDpiFunction = int(WINAPI*)(int, UINT);
constexpr int kEffectiveDpi = 0; // MDT_EFFECTIVE_DPI

int MonitorDpi(HWND window) {
    // shcore is not in every process: it is loaded from the system folder, never from
    // beside the program, once, and kept for the process.
    static const rtl::Library* const shcore =
        new rtl::Library("shcore.dll", rtl::LibraryPlaces::SystemFolder);
    const auto getDpiForMonitor =
        rtl::LookupFunction<GetDpiForMonitorFunction>(shcore->Get(), "GetDpiForMonitor");
    if (getDpiForMonitor == nullptr)
        return 0;
    HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
    UINT x = 0;
    UINT y = 0;
    if (monitor == nullptr || FAILED(getDpiForMonitor(monitor, kEffectiveDpi, &x, &y)))
        return 0;
    return static_cast<int>(x);
}

} // namespace

int GetSystemDpi() {
    const WindowDC screen(nullptr);
    if (!screen)
        return kDesignDpi;
    const int dpi = GetDeviceCaps(screen.Get(), LOGPIXELSX);
    return dpi > 0 ? dpi : kDesignDpi;
}

int GetWindowDpi(HWND window) {
    if (window != nullptr) {
        const auto getDpiForWindow =
            rtl::LookupSystemFunction<GetDpiForWindowFunction>("user32.dll", "GetDpiForWindow");
        if (getDpiForWindow != nullptr) {
            const UINT dpi = getDpiForWindow(window);
            // 0: not a window of this process, or one the system knows nothing of.
            if (dpi != 0)
                return static_cast<int>(dpi);
        } else if (const int dpi = MonitorDpi(window); dpi > 0) {
            return dpi;
        }
    }
    return GetSystemDpi();
}

int GetSmallIconSize(int dpi) {
    const auto getSystemMetricsForDpi = rtl::LookupSystemFunction<GetSystemMetricsForDpiFunction>(
        "user32.dll", "GetSystemMetricsForDpi");
    if (getSystemMetricsForDpi != nullptr) {
        const int size = getSystemMetricsForDpi(SM_CXSMICON, static_cast<UINT>(dpi));
        if (size > 0)
            return size;
    }
    // What the system's own table gives: 16 at 96 DPI, in proportion elsewhere.
    return MulDiv(16, dpi > 0 ? dpi : kDesignDpi, kDesignDpi);
}

DpiChange ReadDpiChange(WPARAM wParam, LPARAM lParam) {
    DpiChange change;
    change.dpi = static_cast<int>(HIWORD(wParam));
    if (lParam != 0)
        change.suggested = *reinterpret_cast<const RECT*>(lParam);
    return change;
}

} // namespace vcl
