#pragma once
// TTimer: fires OnTimer every Interval milliseconds while Enabled, from the message loop.
// A timer runs only while it is enabled, its interval is not 0 and OnTimer is set. A tick
// that comes while the last one's handler still runs, or while the application's exception
// box is up (a handler that fails on every tick would otherwise open box after box inside
// the box's own message loop), is dropped.

#include "vcl/core/Component.h"
#include "vcl/win/UtilityWindow.h"

#include <memory>

namespace vcl {

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    const char* ClassName() const override { return "TTimer"; }

    bool GetEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    unsigned GetInterval() const { return m_interval; }
    void SetInterval(unsigned milliseconds);
    const TNotifyEvent& GetOnTimer() const { return m_onTimer; }
    void SetOnTimer(const TNotifyEvent& handler);

    // The system timer is running.
    bool IsRunning() const { return m_running; }

protected:
    virtual void Timer();

private:
    class TickScope;

    void UpdateTimer();
    void StopTimer();
    bool WndProc(TMessage& message);

    bool m_enabled = true;
    unsigned m_interval = 1000;
    TNotifyEvent m_onTimer;
    std::unique_ptr<UtilityWindow> m_window;
    bool m_running = false;
    TickScope* m_tick = nullptr; // set while a tick's handler runs
};

} // namespace vcl
