#pragma once
// Hidden utility windows: a window that no one sees, whose messages go to one handler of an
// object. Timers, the popup menu's command window and the tray icon's notification window
// are such windows.
//
// A window that must hear the system's broadcasts (WM_QUERYENDSESSION, the shell's
// TaskbarCreated) is top-level; one that only gets what is sent or posted to it, and its
// own timers, is message-only, which costs the system less: under Wine, for one, a
// message-only window has no window of the display behind it. The handler answers the
// messages it handles and returns true for them; every message it leaves alone (returns
// false for) gets the default window procedure's answer, so that a hidden window never
// refuses a log-off by accident; only WM_CLOSE is ignored, since the window lives exactly
// as long as its object.
// An exception that escapes the handler is reported through the application's exception
// box (see BoundWindow).
//
//   bool TTrayIcon::WndProc(TMessage& message) {
//       if (message.Msg != kCallbackMessage)
//           return false;
//       ...
//       return true;
//   }
//   UtilityWindow m_window{TUtilityWndMethod(this, &TTrayIcon::WndProc), this};

#include "vcl/win/BoundWindow.h"

namespace vcl {

// Returns true when it handled the message (its Result is the answer), false to leave it
// to the default window procedure.
using TUtilityWndMethod = TMethod<bool(TMessage& Message)>;

// Which messages reach a utility window.
enum class UtilityReach {
    Broadcasts,  // top-level: the system's broadcasts too
    OwnMessages, // message-only: what is sent or posted to it, and its timers
};

// Owns the window: it lives exactly as long as the object.
class UtilityWindow {
public:
    // Makes the window; raises EOSError when the system refuses. The sender is named when
    // an exception of the handler is reported.
    explicit UtilityWindow(const TUtilityWndMethod& handler, TObject* sender = nullptr,
                           UtilityReach reach = UtilityReach::Broadcasts);
    UtilityWindow(const UtilityWindow&) = delete;
    UtilityWindow& operator=(const UtilityWindow&) = delete;

    HWND Get() const { return m_window.Get(); }

private:
    void WndProc(TMessage& message);

    TUtilityWndMethod m_handler;
    BoundWindow m_window;
};

} // namespace vcl
