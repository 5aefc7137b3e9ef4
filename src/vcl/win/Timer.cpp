#include "vcl/win/Timer.h"

#include "vcl/win/Application.h"
#include "vcl/win/Handles.h"
#include "vcl/win/OSError.h"

namespace vcl {

namespace {
constexpr UINT_PTR kTimerId = 1;
} // namespace

// Marks the timer busy for one tick. A handler may free its own timer: the scope then
// learns so from the destructor and leaves the freed timer alone.
class TTimer::TickScope {
public:
    explicit TickScope(TTimer* timer) : m_timer(timer) { m_timer->m_tick = this; }
    ~TickScope() {
        if (m_timer != nullptr)
            m_timer->m_tick = nullptr;
    }
    TickScope(const TickScope&) = delete;
    TickScope& operator=(const TickScope&) = delete;

    void TimerGone() { m_timer = nullptr; }

private:
    TTimer* m_timer;
};

TTimer::TTimer(TComponent* owner) : TComponent(owner) {}

TTimer::~TTimer() {
    if (m_tick != nullptr)
        m_tick->TimerGone();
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
    // The window that gets the ticks is made when the timer first runs; a tick needs no
    // broadcast, so it is message-only.
    if (!m_window)
        m_window = std::make_unique<UtilityWindow>(TUtilityWndMethod(this, &TTimer::WndProc), this,
                                                   UtilityReach::OwnMessages);
    if (SetTimer(m_window->Get(), kTimerId, m_interval, nullptr) == 0)
        throw LastOSError("Not enough timers available");
    detail::CountHandle(HandleKind::Timer, 1);
    m_running = true;
}

bool TTimer::WndProc(TMessage& message) {
    if (message.Msg != WM_TIMER)
        return false;
    // A tick queued just before the timer stopped is not delivered either.
    if (!m_running || m_tick != nullptr || Application->IsHandlingException())
        return true;
    // An exception of the handler goes on to the window-procedure boundary, which reports it.
    TickScope tick(this);
    Timer();
    return true;
}

void TTimer::Timer() {
    Fire(m_onTimer, this);
}

} // namespace vcl
