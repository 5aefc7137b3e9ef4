#include "vcl/win/WinControl.h"

#include "vcl/win/AccessibleObject.h"
#include "vcl/win/Application.h"
#include "vcl/win/HintWindow.h"

namespace vcl {

namespace {

bool IsMouseMessage(UINT msg) {
    return msg >= WM_MOUSEFIRST && msg <= WM_MBUTTONDBLCLK;
}

// The mouse buttons held down as of the message being handled, as MK_* flags. Wine sends
// WM_MOUSEHOVER without them, so the hover's own flags cannot be trusted for the buttons.
WPARAM HeldMouseButtons() {
    WPARAM keys = 0;
    if (GetKeyState(VK_LBUTTON) < 0)
        keys |= MK_LBUTTON;
    if (GetKeyState(VK_RBUTTON) < 0)
        keys |= MK_RBUTTON;
    if (GetKeyState(VK_MBUTTON) < 0)
        keys |= MK_MBUTTON;
    return keys;
}

} // namespace

void TWinControl::MainWndProc(TMessage& message) {
    m_windowProc(message);
}

void TWinControl::WndProc(TMessage& message) {
    switch (message.Msg) {
    case WM_MOUSEMOVE:
        Application->GetHintWindow().MouseMoved(HandleOrNull(), message);
        TrackMouse(message);
        break;
    case WM_MOUSELEAVE:
        MouseLeftWindow();
        break;
    default:
        break;
    }
    if (IsMouseMessage(message.Msg) && RouteMouseToChild(message))
        return;
    TControl::WndProc(message);
}

void TWinControl::Dispatch(TMessage& message) {
    switch (message.Msg) {
    case WM_PAINT:
        WMPaint(message);
        return;
    case WM_ERASEBKGND:
        WMEraseBkgnd(message);
        return;
    case WM_WINDOWPOSCHANGING:
        WMWindowPosChanging(message);
        return;
    case WM_WINDOWPOSCHANGED:
        WMWindowPosChanged(message);
        return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        WMKeyDown(message);
        return;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        WMKeyUp(message);
        return;
    case WM_CHAR:
        WMChar(message);
        return;
    case WM_GETOBJECT:
        WMGetObject(message);
        return;
    case WM_SETFOCUS:
        DefaultHandler(message);
        NotifyAccessible(EVENT_OBJECT_FOCUS, m_window.Get(), OBJID_CLIENT, CHILDID_SELF);
        DoEnter();
        return;
    case WM_KILLFOCUS:
        DefaultHandler(message);
        DoExit();
        return;
    case WM_MOUSEHOVER:
        MouseHover(KeysToShiftState(message.WParam | HeldMouseButtons()),
                   GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam));
        // A hover report ends the hover tracking: ask for the next period.
        if (IsMouseInside() && m_window.Get() != nullptr)
            ArmMouseTracking();
        return;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(message.LParam) != m_window.Get())
            EndMouseCapture();
        DefaultHandler(message);
        return;
    case WM_CANCELMODE:
        EndMouseCapture();
        DefaultHandler(message);
        return;
    default:
        TControl::Dispatch(message);
        return;
    }
}

void TWinControl::DefaultHandler(TMessage& message) {
    if (m_window.Get() != nullptr)
        message.Result =
            DefWindowProcA(m_window.Get(), message.Msg, message.WParam, message.LParam);
}

void TWinControl::WMWindowPosChanging(TMessage& message) {
    auto* pos = reinterpret_cast<WINDOWPOS*>(message.LParam);
    const TComponentState& state = GetComponentState();
    if (pos != nullptr && (pos->flags & SWP_NOSIZE) == 0 &&
        !state.Contains(TComponentStateFlag::csReading) &&
        !state.Contains(TComponentStateFlag::csDestroying) &&
        (pos->cx != GetWidth() || pos->cy != GetHeight())) {
        int width = pos->cx;
        int height = pos->cy;
        if (CheckNewSize(width, height)) {
            pos->cx = width;
            pos->cy = height;
        } else {
            pos->flags |= SWP_NOSIZE;
        }
    }
    DefaultHandler(message);
}

void TWinControl::WMWindowPosChanged(TMessage& message) {
    // The bounds are current before WM_MOVE and WM_SIZE go out, so their handlers read
    // the new place.
    UpdateBoundsFromWindow();
    DefaultHandler(message);
}

} // namespace vcl
