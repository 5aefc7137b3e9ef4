// kvelta-polling-stand-in.exe: what the measuring rig's hidden-cost rows expect of the
// program, in a program of its own, so that the rig can be proved before the program
// exists. It behaves as the program does from outside and nothing more:
//   - a main window that polls the firmware every 3 s while it is visible, and only then
//     (the phase monitor library over KVELTA_BOARD, with its two kinds of trace lines);
//   - a close request for the application window (WM_SYSCOMMAND SC_CLOSE) hides it;
//   - WM_USER+2 tagged 0x55 in the low byte of wParam shows it.

#include "Oc/PtmLib.h"
#include "vcl/win/Application.h"
#include "vcl/win/Form.h"
#include "vcl/win/Screen.h"
#include "vcl/win/Timer.h"

#include <windows.h>

using namespace vcl;

namespace {

constexpr UINT kShowCommand = WM_USER + 2;
constexpr WPARAM kTag = 0x55;
constexpr unsigned kPollingMs = 3000;
constexpr int kWidth = 680;
constexpr int kHeight = 347;

class TPollingStandIn : public TForm {
public:
    explicit TPollingStandIn(TComponent* owner) : TForm(owner) {
        SetBorderStyle(bsNone);
        SetCaption("K.Velta polling stand-in");
        SetColor((RGB)(38, 61, 61));
        SetBounds((Screen->GetWidth() - kWidth) / 2, (Screen->GetHeight() - kHeight) / 2, kWidth,
                  kHeight);
        m_polling = new TTimer(this);
        m_polling->SetEnabled(false);
        m_polling->SetInterval(kPollingMs);
        m_polling->SetOnTimer(TNotifyEvent(this, &TPollingStandIn::Poll));
        SetOnShow(TNotifyEvent(this, &TPollingStandIn::Shown));
        SetOnHide(TNotifyEvent(this, &TPollingStandIn::Hidden));
        oc::PtmLib::GetInstance().Update();
    }

    const char* ClassName() const override { return "TPollingStandIn"; }

    // The application hook: a close request for the application window hides the form.
    void OnMessage(MSG& message, bool& handled) {
        if (message.hwnd == Application->GetHandle() && message.message == WM_SYSCOMMAND &&
            (message.wParam & 0xFFF0) == SC_CLOSE) {
            Hide();
            handled = true;
        }
    }

protected:
    void WndProc(TMessage& message) override {
        if (message.Msg == kShowCommand && (message.WParam & 0xFF) == kTag) {
            Show();
            return;
        }
        TForm::WndProc(message);
    }

private:
    void Poll(TObject*) { oc::PtmLib::GetInstance().Update(); }
    void Shown(TObject*) { m_polling->SetEnabled(true); }
    void Hidden(TObject*) { m_polling->SetEnabled(false); }

    TTimer* m_polling = nullptr;
};

TPollingStandIn* StandIn = nullptr;

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    try {
        Application->Initialize();
        Application->SetTitle("K.Velta polling stand-in");
        Application->CreateForm(StandIn);
        Application->SetOnMessage(TMessageEvent(StandIn, &TPollingStandIn::OnMessage));
        Application->Run();
    } catch (const Exception& e) {
        Application->ShowException(e);
    }
    return 0;
}
