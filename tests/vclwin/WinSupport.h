#pragma once
// Helpers for the window tests: pumping messages until something happened, reading real
// pixels (a window rendered into a bitmap, or the screen), and counting live handles.

#include "vcl/core/Bitmap.h"
#include "vcl/win/Application.h"
#include "vcl/win/Canvas.h"
#include "vcl/win/Handles.h"
#include "vcl/win/WinControl.h"

#include "tools/measure/ProcessSample.h"

#include <windows.h>

#include <array>
#include <functional>
#include <memory>

namespace wintest {

// Handles messages until the condition holds or a generous deadline passes (the deadline
// only keeps a broken test from hanging; no test depends on how fast anything is).
inline bool PumpUntil(const std::function<bool()>& done, DWORD deadlineMs = 5000) {
    const DWORD start = GetTickCount();
    while (!done()) {
        vcl::Application->ProcessMessages();
        if (GetTickCount() - start > deadlineMs)
            return false;
        Sleep(1);
    }
    return true;
}

// Handles messages for a while (to give something that must not happen a chance to).
inline void PumpFor(DWORD ms) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        vcl::Application->ProcessMessages();
        Sleep(1);
    }
}

// The control's client area as its window would show it, in a 24-bit bitmap.
inline std::unique_ptr<vcl::TBitmap> Render(vcl::TWinControl* control) {
    auto bitmap = std::make_unique<vcl::TBitmap>();
    bitmap->SetPixelFormat(vcl::pf24bit);
    bitmap->SetSize(control->GetClientWidth(), control->GetClientHeight());
    control->PaintTo(vcl::GetBitmapCanvas(bitmap.get())->GetHandle(), 0, 0);
    return bitmap;
}

// A part of the screen as the display shows it now.
inline std::unique_ptr<vcl::TBitmap> CaptureScreen(int x, int y, int width, int height) {
    auto bitmap = std::make_unique<vcl::TBitmap>();
    bitmap->SetPixelFormat(vcl::pf24bit);
    bitmap->SetSize(width, height);
    vcl::WindowDC screen(nullptr);
    BitBlt(vcl::GetBitmapCanvas(bitmap.get())->GetHandle(), 0, 0, width, height, screen.Get(), x, y,
           SRCCOPY | CAPTUREBLT);
    return bitmap;
}

// R, G, B of a pixel of a 24-bit bitmap.
using Rgb = std::array<int, 3>;
inline Rgb At(const vcl::TBitmap& b, int x, int y) {
    const unsigned char* p = b.ScanLine(y) + 3 * x;
    return {p[2], p[1], p[0]};
}
inline Rgb RgbOf(vcl::TColor c) {
    return {GetRValue(c), GetGValue(c), GetBValue(c)};
}

inline BOOL CALLBACK CountWindow(HWND window, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    EnumChildWindows(window, &CountWindow, count);
    return TRUE;
}

// Windows of this thread, with all their children.
inline int ThreadWindowCount() {
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), &CountWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

inline BOOL CALLBACK FindWindowIn(HWND window, LPARAM sought) {
    if (window != *reinterpret_cast<HWND*>(sought))
        return TRUE;
    *reinterpret_cast<HWND*>(sought) = nullptr;
    return FALSE;
}

// The window is one of this thread's top-level windows (a message-only window is not).
inline bool IsThreadWindow(HWND window) {
    HWND sought = window;
    EnumThreadWindows(GetCurrentThreadId(), &FindWindowIn, reinterpret_cast<LPARAM>(&sought));
    return window != nullptr && sought == nullptr;
}

// GDI objects of this process: the system's count where it keeps one, else the entries of
// this process in the GDI handle table (the measuring rig's count, tools/measure).
inline int GdiObjectCount() {
    const DWORD counted = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (counted != 0)
        return static_cast<int>(counted);
    return static_cast<int>(measure::GdiHandleTableCount(GetCurrentProcess()));
}

// Everything the class library and the system hold for this process.
struct HandleSnapshot {
    int windows = 0;
    int gdiObjects = 0;
    std::array<int, static_cast<int>(vcl::HandleKind::Count)> owned = {};

    static HandleSnapshot Take() {
        HandleSnapshot s;
        s.windows = ThreadWindowCount();
        s.gdiObjects = GdiObjectCount();
        for (int k = 0; k < static_cast<int>(vcl::HandleKind::Count); ++k)
            s.owned[static_cast<std::size_t>(k)] =
                vcl::LiveHandleCount(static_cast<vcl::HandleKind>(k));
        return s;
    }
};

} // namespace wintest
