#include "vcl/win/Timer.h"

#include "vcl/core/Exceptions.h"
#include "vcl/win/Application.h"
#include "vcl/win/Handles.h"

namespace vcl {

namespace {
constexpr UINT_PTR kTimerId = 1;
} // namespace

TTimer::TTimer(TComponent* owner)
    : TComponent(owner),
      m_window(std::make_unique<UtilityWindow>(TWndMethod(this, &TTimer::WndProc))) {}

TTimer::~TTimer() {
    StopTimer();
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    UpdateTimer();
}

void TTimer::SetInterval(unsigned milliseconds) {
    if (milliseconds == m_interval)
        return;
    m_interval = milliseconds;
    UpdateTimer();
}

void TTimer::SetOnTimer(const TNotifyEvent& handler) {
    m_onTimer = handler;
    UpdateTimer();
}

void TTimer::StopTimer() {
    if (!m_running)
        return;
    KillTimer(m_window->Get(), kTimerId);
    detail::CountHandle(HandleKind::Timer, -1);
    m_running = false;
}

void TTimer::UpdateTimer() {
    StopTimer();
    if (!m_enabled || m_interval == 0 || !m_onTimer)
        return;
    if (SetTimer(m_window->Get(), kTimerId, m_interval, nullptr) == 0)
        throw EOSError("Not enough timers available");
    detail::CountHandle(HandleKind::Timer, 1);
    m_running = true;
}

void TTimer::WndProc(TMessage& message) {
    if (message.Msg != WM_TIMER) {
        message.Result =
            DefWindowProcA(m_window->Get(), message.Msg, message.WParam, message.LParam);
        return;
    }
    // A tick queued just before the timer stopped is not delivered.
    if (!m_running)
        return;
    try {
        Timer();
    } catch (...) {
        Application->HandleException(this);
    }
}

void TTimer::Timer() {
    Fire(m_onTimer, this);
}

} // namespace vcl
