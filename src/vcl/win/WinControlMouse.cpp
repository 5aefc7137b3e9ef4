#include "vcl/win/WinControl.h"

#include "vcl/win/Application.h"

namespace vcl {

void TWinControl::TrackMouse(TMessage& message) {
    const TPoint point = Point(GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam));
    // A window that holds the mouse capture hears of moves outside it too: those do not
    // bring the mouse in (the tracking would report it gone at once, at every move).
    const TRect client = GetClientRect();
    const bool over = point.x >= client.Left && point.x < client.Right && point.y >= client.Top &&
                      point.y < client.Bottom;
    if (!IsMouseInside() && m_window.Get() != nullptr && over) {
        ArmMouseTracking();
        SetMouseInside(true);
    }
    TControl* under = ControlAtPos(point, true);
    if (under != m_mouseControl) {
        TControl* left = m_mouseControl;
        m_mouseControl = under;
        if (left != nullptr)
            left->SetMouseInside(false);
        if (under != nullptr)
            under->SetMouseInside(true);
    }
}

void TWinControl::ArmMouseTracking() {
    TRACKMOUSEEVENT track = {};
    track.cbSize = sizeof(track);
    track.dwFlags = TME_LEAVE | (WantsMouseHover() ? TME_HOVER : 0);
    track.hwndTrack = m_window.Get();
    track.dwHoverTime = HOVER_DEFAULT;
    TrackMouseEvent(&track);
}

void TWinControl::MouseHover(TShiftState, int, int) {}

void TWinControl::EndMouseCapture() {
    if (TControl* child = Application->GetRecords().input.HostLost(this))
        child->MouseCaptureLost();
    MouseCaptureLost();
}

void TWinControl::MouseLeftWindow() {
    if (m_mouseControl != nullptr) {
        TControl* left = m_mouseControl;
        m_mouseControl = nullptr;
        left->SetMouseInside(false);
    }
    SetMouseInside(false);
}

bool TWinControl::RouteMouseToChild(TMessage& message) {
    TControl* target = nullptr;
    if (m_window.Get() != nullptr && GetCapture() == m_window.Get()) {
        target = Application->GetRecords().input.CapturedChild(this);
    } else {
        target =
            ControlAtPos(Point(GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)), false);
    }
    if (target == nullptr)
        return false;
    const int x = GET_X_LPARAM(message.LParam) - target->GetLeft();
    const int y = GET_Y_LPARAM(message.LParam) - target->GetTop();
    message.Result = target->Perform(message.Msg, message.WParam, MAKELPARAM(x, y));
    return true;
}

TControl* TWinControl::ControlAtPos(TPoint point, bool allowDisabled) const {
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it) {
        TControl* child = *it;
        // A child with a window of its own takes its mouse input there.
        if (child->GetInputHost() == child)
            continue;
        if (!child->GetVisible() || (!child->GetEnabled() && !allowDisabled))
            continue;
        const TRect r = child->GetBoundsRect();
        if (point.x >= r.Left && point.x < r.Right && point.y >= r.Top && point.y < r.Bottom)
            return child;
    }
    return nullptr;
}

} // namespace vcl
