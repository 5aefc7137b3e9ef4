#include "vcl/win/InputRecord.h"

#include "vcl/win/WinControl.h"

namespace vcl {

void TInputRecord::TakeCapture(TControl* control) {
    TWinControl* host = control->GetInputHost();
    HWND window = host != nullptr ? host->HandleOrNull() : nullptr;
    if (window == nullptr)
        return;
    m_capture = control;
    SetCapture(window);
}

void TInputRecord::ReleaseCapture(TControl* control) {
    if (m_capture != control || control == nullptr)
        return;
    m_capture = nullptr;
    // The system tells the window (WM_CAPTURECHANGED), which finds nothing held any more.
    ::ReleaseCapture();
}

TControl* TInputRecord::CapturedChild(const TWinControl* host) const {
    if (m_capture == nullptr || m_capture == host || m_capture->GetParent() != host)
        return nullptr;
    return m_capture;
}

bool TInputRecord::EndPress(TControl* control) {
    if (m_pressed != control || control == nullptr)
        return false;
    m_pressed = nullptr;
    return true;
}

bool TInputRecord::HeldThrough(const TControl* control, const TWinControl* host) const {
    return control != nullptr && (control == host || control->GetParent() == host);
}

TControl* TInputRecord::HostLost(const TWinControl* host) {
    TControl* child = nullptr;
    if (HeldThrough(m_capture, host)) {
        if (m_capture != host)
            child = m_capture;
        m_capture = nullptr;
    }
    if (HeldThrough(m_pressed, host)) {
        if (m_pressed != host && child == nullptr)
            child = m_pressed;
        m_pressed = nullptr;
    }
    return child;
}

void TInputRecord::Forget(const TControl* control) {
    if (m_pressed == control)
        m_pressed = nullptr;
    if (m_capture == control) {
        m_capture = nullptr;
        ::ReleaseCapture();
    }
}

} // namespace vcl
