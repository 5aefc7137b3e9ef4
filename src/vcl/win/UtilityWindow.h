#pragma once
// Hidden utility windows: a top-level window that no one sees, whose every message goes
// to one handler of an object. Timers, the popup menu's command window and the tray
// icon's notification window are such windows.
//
// The window is top-level (not message-only) so that it also receives the system's
// broadcasts, such as WM_QUERYENDSESSION. The handler decides every answer: messages it
// leaves alone get Result 0 and no default processing. An exception that escapes the
// handler is reported through the application's exception box.

#include "vcl/win/Message.h"

namespace vcl {

// Creates the window; raises EOSError when the system refuses.
HWND AllocateHWnd(const TWndMethod& method);
// Destroys a window made by AllocateHWnd; a null or foreign window is left alone.
void DeallocateHWnd(HWND window);

// The owning form: the window lives exactly as long as the object.
class UtilityWindow {
public:
    explicit UtilityWindow(const TWndMethod& method) : m_window(AllocateHWnd(method)) {}
    ~UtilityWindow() { DeallocateHWnd(m_window); }
    UtilityWindow(const UtilityWindow&) = delete;
    UtilityWindow& operator=(const UtilityWindow&) = delete;

    HWND Get() const { return m_window; }

private:
    HWND m_window;
};

} // namespace vcl
