#pragma once
// TApplication: the program's message loop, its main form and its hidden window.
//
// The hidden window stands for the program in the task bar: it owns every form, takes the
// task bar's commands (minimise, restore, close) and carries the title and the icon. The
// first form made with CreateForm is the main form; closing it ends the message loop.
// OnMessage sees every message taken from the queue before it is dispatched and may mark
// it handled, so it is not dispatched. The application owns the forms made with
// CreateForm and frees them when it is destroyed, at the end of the program.
//
//   Application->Initialize();
//   Application->SetTitle("K.Velta");
//   Application->CreateForm(MainForm);
//   Application->Run();

#include "vcl/core/Component.h"
#include "vcl/core/Exceptions.h"
#include "vcl/win/Icon.h"
#include "vcl/win/Message.h"

#include <exception>
#include <memory>
#include <string>

namespace vcl {

class TForm;
class HintWindow;

using TMessageEvent = TMethod<void(MSG& Msg, bool& Handled)>;
using TExceptionEvent = TMethod<void(TObject* Sender, const std::exception& E)>;

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    const char* ClassName() const override { return "TApplication"; }

    void Initialize();

    const std::string& GetTitle() const { return m_title; }
    void SetTitle(const std::string& title);
    bool GetShowMainForm() const { return m_showMainForm; }
    void SetShowMainForm(bool show) { m_showMainForm = show; }
    TForm* GetMainForm() const { return m_mainForm; }
    HWND GetHandle();
    std::string GetExeName() const;
    // The executable's icon (its first icon resource, else the system's application icon).
    TIcon* GetIcon();

    // Makes a form owned by the application and stores it in the reference once it is
    // complete; the first form so made becomes the main form.
    template <typename T> void CreateForm(T*& reference) {
        reference = nullptr;
        T* form = new T(this);
        reference = form;
        FormCreated(form);
    }

    // Shows the main form (unless ShowMainForm is off) and handles messages until the
    // program is told to end.
    void Run();
    // Handles every message already waiting, then returns.
    void ProcessMessages();
    // Handles one message, waiting for one if none is there.
    void HandleMessage();
    // Ends the message loop once the messages already queued have been handled.
    void Terminate();
    bool GetTerminated() const { return m_terminated; }

    void Minimize();
    void Restore();

    // Reports the exception being handled (call inside a catch block): OnException when
    // set, else the standard exception box.
    void HandleException(TObject* sender);
    // The standard exception box: the message (with a full stop added when it ends in a
    // letter or digit) under the application's title, as an error.
    void ShowException(const std::exception& e);

    const TMessageEvent& GetOnMessage() const { return m_onMessage; }
    void SetOnMessage(const TMessageEvent& handler) { m_onMessage = handler; }
    const TExceptionEvent& GetOnException() const { return m_onException; }
    void SetOnException(const TExceptionEvent& handler) { m_onException = handler; }
    const TNotifyEvent& GetOnMinimize() const { return m_onMinimize; }
    void SetOnMinimize(const TNotifyEvent& handler) { m_onMinimize = handler; }
    const TNotifyEvent& GetOnRestore() const { return m_onRestore; }
    void SetOnRestore(const TNotifyEvent& handler) { m_onRestore = handler; }

    // The tooltip window that shows the controls' hints.
    HintWindow& GetHintWindow();

    // Called by a form when it becomes visible or hidden: the hidden window follows the
    // main form, so the program's task bar button comes and goes with it.
    void MainFormVisibilityChanged(bool visible);

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    void FormCreated(TForm* form);
    bool ProcessMessage(MSG& msg);
    void WndProc(TMessage& message);
    void CreateHandle();

    std::string m_title;
    bool m_showMainForm = true;
    TForm* m_mainForm = nullptr;
    HWND m_handle = nullptr;
    std::unique_ptr<TIcon> m_icon;
    bool m_terminated = false;

    TMessageEvent m_onMessage;
    TExceptionEvent m_onException;
    TNotifyEvent m_onMinimize;
    TNotifyEvent m_onRestore;
};

// The program's one application object; it lives until the program ends.
extern TApplication* const Application;

} // namespace vcl
