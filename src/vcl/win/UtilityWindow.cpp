#include "vcl/win/UtilityWindow.h"

namespace vcl {

namespace {
constexpr char kUtilityClassName[] = "TUtilityWindow";
} // namespace

UtilityWindow::UtilityWindow(const TUtilityWndMethod& handler, TObject* sender, UtilityReach reach)
    : m_handler(handler), m_window(TWndMethod(this, &UtilityWindow::WndProc), sender) {
    TCreateParams params;
    params.WinClassName = kUtilityClassName;
    if (reach == UtilityReach::Broadcasts) {
        params.Style = WS_POPUP;
        params.ExStyle = WS_EX_TOOLWINDOW;
    } else {
        params.WndParent = HWND_MESSAGE;
    }
    m_window.Create(params);
}

void UtilityWindow::WndProc(TMessage& message) {
    if (m_handler && m_handler(message))
        return;
    // Any program may post WM_CLOSE to every top-level window of ours; the default answer
    // would destroy this one under its owner (a tray icon that no longer answers, a timer
    // that stops). Only its owner ends it.
    if (message.Msg == WM_CLOSE) {
        message.Result = 0;
        return;
    }
    message.Result = DefWindowProcA(m_window.Get(), message.Msg, message.WParam, message.LParam);
}

} // namespace vcl
