#pragma once
// Bringing the program's main window to the front when the user asked for it from
// elsewhere (the tray icon, a second start, a command): the system lets only the
// foreground thread change the foreground, so the window's thread borrows the foreground
// thread's input state for the moment, and as a last resort the foreground lock timeout is
// lifted for the two calls that need it and then put back.

#include <windows.h>

// In this order: restore the window if minimised; attach its thread's input to the
// foreground window's thread when they differ; AllowSetForegroundWindow(ASFW_ANY),
// SetForegroundWindow, BringWindowToTop; detach; if the window is still not in front, set
// the foreground lock timeout to 0 (announced with SPIF_SENDCHANGE), BringWindowToTop,
// SetForegroundWindow and put the timeout back as it was; finally show the window
// (restored if it is minimised).
void ForceForegroundWindow(HWND window);

// The system calls ForceForegroundWindow makes, so that a test can watch every step,
// including the ones a test system never needs.
struct ForegroundCalls {
    BOOL(WINAPI* isIconic)(HWND);
    BOOL(WINAPI* showWindow)(HWND, int);
    HWND(WINAPI* getForegroundWindow)();
    DWORD(WINAPI* getWindowThreadProcessId)(HWND, LPDWORD);
    BOOL(WINAPI* attachThreadInput)(DWORD, DWORD, BOOL);
    BOOL(WINAPI* allowSetForegroundWindow)(DWORD);
    BOOL(WINAPI* setForegroundWindow)(HWND);
    BOOL(WINAPI* bringWindowToTop)(HWND);
    BOOL(WINAPI* systemParametersInfo)(UINT, UINT, PVOID, UINT);
};

// user32's own functions.
const ForegroundCalls& SystemForegroundCalls();

void ForceForegroundWindow(HWND window, const ForegroundCalls& calls);
