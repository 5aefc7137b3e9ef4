#pragma once
// TApplication: the program's message loop, its main form and its hidden window.
//
// The hidden window stands for the program in the task bar: it owns every form, takes the
// task bar's commands (minimise, restore, close) and carries the title and the icon. The
// first form made with CreateForm is the main form; closing it ends the message loop.
// OnMessage sees every message taken from the queue before it is dispatched and may mark
// it handled, so it is not dispatched.
//
// The application owns the forms made with CreateForm. When the message loop ends, Run
// frees them (and everything they own), then the application's own windows, while the
// window system is fully up; nothing of the class library is left for the end of the
// process. An entry point ends like this:
//
//   int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
//       try {
//           Application->Initialize();
//           Application->SetTitle("K.Velta");
//           Application->CreateForm(MainForm);
//           Application->Run();        // frees every form when its loop ends
//       } catch (const vcl::Exception& e) {
//           Application->ShowException(e);
//       }
//       Application->Finalize();       // what a start-up that failed before Run left
//       return 0;
//   }

#include "vcl/core/Component.h"
#include "vcl/core/Exceptions.h"
#include "vcl/win/BoundWindow.h"
#include "vcl/win/Icon.h"
#include "vcl/win/InputRecord.h"
#include "vcl/win/Message.h"

#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vcl {

class TForm;
class TControlCanvas;
class TMenuItem;
class HintWindow;

namespace detail {
// The class library's own records for the whole program. The application keeps them, so
// they live as long as it does and outlast every form it frees.
struct ClassLibraryRecords {
    // Control canvases holding a DC they took for themselves (see TControlCanvas).
    std::vector<TControlCanvas*> canvasesWithOwnDC;
    // Every menu item by its command number (see TMenuItem).
    std::map<UINT, TMenuItem*> menuCommands;
    // The mouse capture and the press that may become a click (see TInputRecord).
    TInputRecord input;
};
} // namespace detail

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
    // Loads the application's icon (the resource GetIcon loads) drawn at size x size
    // pixels into icon, for the places that ask for a size of their own (the notification
    // area at the monitor's DPI). Without an icon resource, icon becomes a copy of GetIcon.
    void LoadIconAtSize(TIcon& icon, int size);

    // Makes a form owned by the application and stores it in the reference once it is
    // complete; the first form so made becomes the main form.
    template <typename T> void CreateForm(T*& reference) {
        reference = nullptr;
        T* form = new T(this);
        reference = form;
        FormCreated(form);
    }

    // Shows the main form (unless ShowMainForm is off) and handles messages until the
    // program is told to end; then Finalize. Without a main form it only finalises.
    void Run();
    // Frees every component the application owns (the forms made with CreateForm and all
    // they own, the last made first), then the hint window and the hidden window. Run does
    // it when its loop ends; an entry point calls it after its exception guard, so that a
    // start-up that failed before Run leaves nothing to the end of the process. Again, it
    // frees only what was made since; the application stays usable.
    void Finalize();
    // Handles every message already waiting, then returns.
    void ProcessMessages();
    // Handles one message, waiting for one if none is there.
    void HandleMessage();
    // Ends the message loop once the messages already queued have been handled, also when
    // a modal loop running meanwhile swallows the WM_QUIT it posts; an open menu of the
    // program is closed.
    void Terminate();
    bool GetTerminated() const { return m_terminated; }

    void Minimize();
    void Restore();

    // Reports the exception being handled (call inside a catch block): OnException when
    // set, else the standard exception box. It never throws: when OnException itself
    // throws, the standard box shows the first exception; when the report cannot be made
    // at all, it is given up. One report at a time: an exception reported while another
    // report is open (the box's own message loop runs timers and handlers) is dropped.
    void HandleException(TObject* sender) noexcept;
    // A report is open: the exception box is up or OnException runs.
    bool IsHandlingException() const { return m_handlingException; }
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
    // For the class library itself.
    detail::ClassLibraryRecords& GetRecords() { return m_records; }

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
    void Report(TObject* sender, const std::exception& e);

    std::string m_title;
    bool m_showMainForm = true;
    TForm* m_mainForm = nullptr;
    std::unique_ptr<TIcon> m_icon;
    bool m_terminated = false;
    bool m_terminateRequested = false;
    bool m_handlingException = false;
    detail::ClassLibraryRecords m_records;
    std::unique_ptr<HintWindow> m_hintWindow;
    BoundWindow m_window;

    TMessageEvent m_onMessage;
    TExceptionEvent m_onException;
    TNotifyEvent m_onMinimize;
    TNotifyEvent m_onRestore;
};

// The program's one application object; it lives until the program ends, but what it owns
// goes when Run ends (or at Finalize).
extern TApplication* const Application;

} // namespace vcl
