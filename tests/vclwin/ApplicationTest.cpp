// The application object: forms it makes, its hidden window, the message hook, the
// exception box, the message loop and the end of the program. Ending the loop is final for
// a process, so the suite runner runs each test of Run in a process of its own (see
// CMakeLists.txt); run by hand together with the others, they skip themselves.

#include "TestControls.h"
#include "WinSupport.h"

#include "rtl/MessageBox.h"
#include "vcl/win/Application.h"
#include "vcl/win/HintWindow.h"
#include "vcl/win/Screen.h"
#include "vcl/win/Timer.h"
#include "vcl/win/UtilityWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vcl;

namespace {

constexpr UINT kDispatched = WM_USER + 7;
constexpr UINT kHandled = WM_USER + 8;

class CountingForm : public TForm {
public:
    explicit CountingForm(TComponent* owner) : TForm(owner) { SetBorderStyle(bsNone); }
    std::vector<UINT> seen;

    void Dispatch(TMessage& message) override {
        if (message.Msg == kDispatched || message.Msg == kHandled) {
            seen.push_back(message.Msg);
            return;
        }
        TForm::Dispatch(message);
    }
};

struct MessageHook {
    std::vector<UINT> seen;
    void OnMessage(MSG& msg, bool& handled) {
        if (msg.message == kDispatched || msg.message == kHandled)
            seen.push_back(msg.message);
        if (msg.message == kHandled)
            handled = true;
    }
};

// Restores whatever a test changed on the one application object.
struct ApplicationState {
    TMessageEvent onMessage = Application->GetOnMessage();
    TExceptionEvent onException = Application->GetOnException();
    std::string title = Application->GetTitle();
    ~ApplicationState() {
        Application->SetOnMessage(onMessage);
        Application->SetOnException(onException);
        Application->SetTitle(title);
    }
};

bool RunningAlone() {
    return testing::GTEST_FLAG(filter).rfind("Run.", 0) == 0;
}

} // namespace

TEST(Application, OnMessageSeesQueuedMessagesAndAHandledOneIsNotDispatched) {
    ApplicationState state;
    std::unique_ptr<CountingForm> form(new CountingForm(nullptr));
    MessageHook hook;
    Application->SetOnMessage(TMessageEvent(&hook, &MessageHook::OnMessage));
    PostMessageA(form->GetHandle(), kDispatched, 0, 0);
    PostMessageA(form->GetHandle(), kHandled, 0, 0);
    Application->ProcessMessages();
    EXPECT_EQ(hook.seen, (std::vector<UINT>{kDispatched, kHandled}));
    EXPECT_EQ(form->seen, (std::vector<UINT>{kDispatched}));

    // A sent message is not queued: the hook never sees it.
    SendMessageA(form->GetHandle(), kHandled, 0, 0);
    EXPECT_EQ(hook.seen.size(), 2u);
    EXPECT_EQ(form->seen, (std::vector<UINT>{kDispatched, kHandled}));
}

namespace {

class FirstForm;
FirstForm* g_first = nullptr;
TForm* g_second = nullptr;

class FirstForm : public TForm {
public:
    explicit FirstForm(TComponent* owner) : TForm(owner) {
        SetBorderStyle(bsNone);
        referenceDuringConstruction = reinterpret_cast<TForm*>(g_first);
    }
    const char* ClassName() const override { return "TFirstForm"; }
    TForm* referenceDuringConstruction = reinterpret_cast<TForm*>(2);
};

class FailingForm : public TForm {
public:
    explicit FailingForm(TComponent* owner) : TForm(owner) {
        throw EFOpenError("Cannot open file C:\\resource\\pop_01_shadow.png");
    }
};

} // namespace

TEST(Application, CreateFormMakesTheFirstFormTheMainFormAndOwnsThem) {
    const int owned = Application->GetComponentCount();
    ASSERT_EQ(Application->GetMainForm(), nullptr);
    g_first = reinterpret_cast<FirstForm*>(1);
    Application->CreateForm(g_first);
    ASSERT_NE(g_first, nullptr);
    // The global is set once the form is complete, never to a half-made form.
    EXPECT_EQ(g_first->referenceDuringConstruction, nullptr);
    char className[32] = {};
    GetClassNameA(g_first->GetHandle(), className, sizeof(className));
    EXPECT_STREQ(className, "TFirstForm");
    EXPECT_EQ(Application->GetMainForm(), g_first);
    EXPECT_TRUE(g_first->HandleAllocated());
    EXPECT_EQ(g_first->GetOwner(), Application);

    Application->CreateForm(g_second);
    EXPECT_EQ(Application->GetMainForm(), g_first);
    EXPECT_FALSE(g_second->HandleAllocated());

    FailingForm* failing = reinterpret_cast<FailingForm*>(1);
    EXPECT_THROW(Application->CreateForm(failing), EFOpenError);
    EXPECT_EQ(failing, nullptr);
    EXPECT_EQ(Application->GetComponentCount(), owned + 2);

    delete g_second;
    delete g_first;
    EXPECT_EQ(Application->GetMainForm(), nullptr);
    EXPECT_EQ(Application->GetComponentCount(), owned);
}

TEST(Application, TheHiddenWindowCarriesTheTitleAndFollowsTheMainForm) {
    ApplicationState state;
    Application->SetTitle("K.Velta");
    HWND window = Application->GetHandle();
    char text[32] = {};
    GetWindowTextA(window, text, sizeof(text));
    EXPECT_STREQ(text, "K.Velta");
    EXPECT_EQ(GetWindowLongA(window, GWL_STYLE) & WS_CHILD, 0);

    TForm* main = nullptr;
    Application->CreateForm(main);
    main->SetBorderStyle(bsNone);
    EXPECT_FALSE(IsWindowVisible(window));
    main->Show();
    EXPECT_TRUE(IsWindowVisible(window)); // its task bar button
    main->Hide();
    EXPECT_FALSE(IsWindowVisible(window));
    main->Show();
    delete main;
    EXPECT_FALSE(IsWindowVisible(window));
}

TEST(Application, MinimizeAndRestoreTheApplicationWindow) {
    struct Events {
        std::vector<std::string> lines;
        void Minimized(TObject*) { lines.push_back("minimize"); }
        void Restored(TObject*) { lines.push_back("restore"); }
    } events;
    Application->SetOnMinimize(TNotifyEvent(&events, &Events::Minimized));
    Application->SetOnRestore(TNotifyEvent(&events, &Events::Restored));
    Application->Restore(); // not minimised: nothing happens
    Application->Minimize();
    EXPECT_TRUE(IsIconic(Application->GetHandle()));
    Application->Minimize();
    // The task bar's own commands do the same.
    SendMessageA(Application->GetHandle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsIconic(Application->GetHandle()));
    SendMessageA(Application->GetHandle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    Application->Restore();
    ShowWindow(Application->GetHandle(), SW_HIDE);
    Application->SetOnMinimize(TNotifyEvent());
    Application->SetOnRestore(TNotifyEvent());
    EXPECT_EQ(events.lines,
              (std::vector<std::string>{"minimize", "restore", "minimize", "restore"}));
}

TEST(Application, TheExceptionBoxEndsTheMessageWithAFullStopUnderTheTitle) {
    ApplicationState state;
    Application->SetTitle("K.Velta");
    std::vector<rtl::MessageBoxRequest> boxes;
    auto previous = rtl::SetMessageBoxHandler([&](const rtl::MessageBoxRequest& request) {
        boxes.push_back(request);
        return IDOK;
    });
    struct Case {
        std::string message;
        std::string shown;
    };
    const std::vector<Case> cases = {{"Cannot open file C:\\a.png", "Cannot open file C:\\a.png."},
                                     {"Out of memory.", "Out of memory."},
                                     {"What?", "What?"},
                                     {"Error 5", "Error 5."},
                                     {"(none)", "(none)"},
                                     {"", ""}};
    for (const Case& c : cases)
        Application->ShowException(Exception(c.message));
    rtl::SetMessageBoxHandler(previous);
    ASSERT_EQ(boxes.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(boxes[i].text, cases[i].shown);
        EXPECT_EQ(boxes[i].caption, "K.Velta");
        EXPECT_EQ(boxes[i].kind, rtl::MessageBoxKind::Error);
    }
}

TEST(Application, OnExceptionTakesOverFromTheBox) {
    ApplicationState state;
    struct Catcher {
        std::vector<std::string> messages;
        TObject* sender = nullptr;
        void OnException(TObject* s, const std::exception& e) {
            sender = s;
            messages.push_back(e.what());
        }
    } catcher;
    Application->SetOnException(TExceptionEvent(&catcher, &Catcher::OnException));
    std::unique_ptr<TForm> form(wintest::NewForm());
    try {
        throw std::runtime_error("broken");
    } catch (...) {
        Application->HandleException(form.get());
    }
    Application->HandleException(form.get()); // outside a catch: nothing to report
    EXPECT_EQ(catcher.messages, (std::vector<std::string>{"broken"}));
    EXPECT_EQ(catcher.sender, form.get());
}

// This program holds no icon resource: the application falls back to the system's icon.
TEST(Application, ExeNameIconAndScreen) {
    const std::string exe = Application->GetExeName();
    EXPECT_NE(exe.find("vclwin_application_tests.exe"), std::string::npos) << exe;
    EXPECT_FALSE(Application->GetIcon()->Empty());
    WindowDC screen(nullptr);
    EXPECT_EQ(Screen->GetWidth(), GetDeviceCaps(screen.Get(), HORZRES));
    EXPECT_EQ(Screen->GetHeight(), GetDeviceCaps(screen.Get(), VERTRES));
    const TRect work = Screen->GetWorkAreaRect();
    EXPECT_GT(work.Width(), 0);
    EXPECT_LE(work.Width(), Screen->GetWidth());
}

// --- The message loop, one process each ---

namespace {

struct RunDriver {
    TForm* main = nullptr;
    std::vector<std::string> lines;
    UINT postOnShow = 0;
    HWND postTo = nullptr;
    WPARAM wParam = 0;
    bool recordVisibility = false;

    void OnShow(TObject*) {
        lines.push_back("show");
        if (postOnShow != 0)
            PostMessageA(postTo, postOnShow, wParam, 0);
    }
    void OnHide(TObject*) { lines.push_back("hide"); }
    void OnMessage(MSG& msg, bool& handled) {
        if (msg.hwnd == Application->GetHandle() && msg.message == WM_SYSCOMMAND &&
            msg.wParam == SC_CLOSE) {
            lines.push_back("close request");
            handled = true;
            PostMessageA(main->GetHandle(), WM_CLOSE, 0, 0);
        }
    }
    void OnTimer(TObject* sender) {
        lines.push_back("timer");
        if (recordVisibility) {
            lines.push_back(IsWindowVisible(main->GetHandle()) ? "main form shown"
                                                               : "main form hidden");
            lines.push_back(IsWindowVisible(Application->GetHandle())
                                ? "application window shown"
                                : "application window hidden");
        }
        static_cast<TTimer*>(sender)->SetEnabled(false);
        main->Close();
    }
};

} // namespace

TEST(Run, ShowsTheMainFormAndEndsWhenItCloses) {
    if (!RunningAlone())
        GTEST_SKIP() << "ends the message loop: runs in a process of its own";
    TForm* main = nullptr;
    Application->CreateForm(main);
    main->SetBorderStyle(bsNone);
    RunDriver driver;
    driver.main = main;
    driver.postOnShow = WM_CLOSE;
    driver.postTo = main->GetHandle();
    main->SetOnShow(TNotifyEvent(&driver, &RunDriver::OnShow));
    main->SetOnHide(TNotifyEvent(&driver, &RunDriver::OnHide));
    Application->Run();
    EXPECT_TRUE(Application->GetTerminated());
    EXPECT_EQ(driver.lines, (std::vector<std::string>{"show"}));
}

TEST(Run, ACloseRequestForTheApplicationWindowEndsTheProgram) {
    if (!RunningAlone())
        GTEST_SKIP() << "ends the message loop: runs in a process of its own";
    TForm* main = nullptr;
    Application->CreateForm(main);
    main->SetBorderStyle(bsNone);
    RunDriver driver;
    driver.main = main;
    driver.postOnShow = WM_SYSCOMMAND;
    driver.postTo = Application->GetHandle();
    driver.wParam = SC_CLOSE;
    main->SetOnShow(TNotifyEvent(&driver, &RunDriver::OnShow));
    Application->Run();
    EXPECT_TRUE(Application->GetTerminated());
}

TEST(Run, TheHookCanKeepTheCloseRequestFromTheApplicationWindow) {
    if (!RunningAlone())
        GTEST_SKIP() << "ends the message loop: runs in a process of its own";
    TForm* main = nullptr;
    Application->CreateForm(main);
    main->SetBorderStyle(bsNone);
    RunDriver driver;
    driver.main = main;
    driver.postOnShow = WM_SYSCOMMAND;
    driver.postTo = Application->GetHandle();
    driver.wParam = SC_CLOSE;
    main->SetOnShow(TNotifyEvent(&driver, &RunDriver::OnShow));
    Application->SetOnMessage(TMessageEvent(&driver, &RunDriver::OnMessage));
    Application->Run();
    // The request was kept from the window; the program ended only through the WM_CLOSE
    // the hook sent the main form afterwards.
    EXPECT_EQ(driver.lines, (std::vector<std::string>{"show", "close request"}));
}

TEST(Run, WithoutShowMainFormTheMainFormStaysHidden) {
    if (!RunningAlone())
        GTEST_SKIP() << "ends the message loop: runs in a process of its own";
    Application->SetShowMainForm(false);
    TForm* main = nullptr;
    Application->CreateForm(main);
    main->SetBorderStyle(bsNone);
    RunDriver driver;
    driver.main = main;
    driver.recordVisibility = true;
    main->SetOnShow(TNotifyEvent(&driver, &RunDriver::OnShow));
    auto* timer = new TTimer(main);
    timer->SetInterval(20);
    timer->SetOnTimer(TNotifyEvent(&driver, &RunDriver::OnTimer));
    Application->Run();
    EXPECT_EQ(driver.lines,
              (std::vector<std::string>{"timer", "main form hidden", "application window hidden"}));
}

// A modal loop of the system (a menu's, the move loop's) may take the WM_QUIT that the
// main form's closing posts and not put it back: the program ends all the same.
namespace {

struct QuitSwallower {
    TForm* main = nullptr;
    std::vector<std::string> lines;

    void OnCloseTimer(TObject* sender) {
        static_cast<TTimer*>(sender)->SetEnabled(false);
        main->Close();
        // What such a loop does with the queue: everything is handled, WM_QUIT dropped.
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                lines.push_back("quit swallowed");
            else
                DispatchMessageA(&msg);
        }
    }
    // Ends a loop that would otherwise never end, so that the failure is reported.
    void OnBackstop(TObject* sender) {
        static_cast<TTimer*>(sender)->SetEnabled(false);
        lines.push_back("still running");
        PostQuitMessage(0);
    }
};

} // namespace

TEST(Run, AnExitAskedForEndsTheLoopEvenWhenAModalLoopTookItsQuitMessage) {
    if (!RunningAlone())
        GTEST_SKIP() << "ends the message loop: runs in a process of its own";
    TForm* main = nullptr;
    Application->CreateForm(main);
    main->SetBorderStyle(bsNone);
    QuitSwallower swallower;
    swallower.main = main;
    auto* close = new TTimer(main);
    close->SetInterval(20);
    close->SetOnTimer(TNotifyEvent(&swallower, &QuitSwallower::OnCloseTimer));
    auto* backstop = new TTimer(main);
    backstop->SetInterval(3000);
    backstop->SetOnTimer(TNotifyEvent(&swallower, &QuitSwallower::OnBackstop));
    Application->Run();
    EXPECT_TRUE(Application->GetTerminated());
    EXPECT_EQ(swallower.lines, (std::vector<std::string>{"quit swallowed"}));
}

// --- The end of the program ---

namespace {

// Set once the C runtime has begun ending the process (the entry point has returned).
bool g_processEnding = false;
void MarkProcessEnding() {
    g_processEnding = true;
}

// What a component saw of the window system when its owner freed it.
struct Farewell {
    bool freed = false;
    bool duringProcessEnd = false;
    bool hiddenWindowAlive = false;
    bool ownWindowAlive = false;
};

// Stands for the components a form will own that must say goodbye to the system while it
// is still fully up: a tray icon removing itself through its hidden window, a shadow.
class Goodbye : public TComponent {
public:
    Goodbye(TComponent* owner, Farewell* farewell)
        : TComponent(owner), m_farewell(farewell),
          m_window(TUtilityWndMethod(this, &Goodbye::WndProc)) {}
    ~Goodbye() override {
        m_farewell->freed = true;
        m_farewell->duringProcessEnd = g_processEnding;
        m_farewell->hiddenWindowAlive = IsWindow(m_hiddenWindow) != FALSE;
        m_farewell->ownWindowAlive = IsWindow(m_window.Get()) != FALSE;
    }
    HWND m_hiddenWindow = Application->GetHandle();

private:
    bool WndProc(TMessage&) { return false; }

    Farewell* m_farewell;
    UtilityWindow m_window;
};

} // namespace

TEST(Run, FreesEveryFormWhileTheWindowSystemIsUpWhenTheLoopEnds) {
    if (!RunningAlone())
        GTEST_SKIP() << "ends the message loop: runs in a process of its own";
    std::atexit(&MarkProcessEnding);
    TForm* main = nullptr;
    Application->CreateForm(main);
    main->SetBorderStyle(bsNone);
    TForm* second = nullptr;
    Application->CreateForm(second);
    Farewell mainFarewell;
    Farewell secondFarewell;
    new Goodbye(main, &mainFarewell);
    new Goodbye(second, &secondFarewell);
    auto* hinted = new wintest::Panel(main, main, Bounds(0, 0, 20, 20), clBlack);
    hinted->SetHint("K.Velta");
    hinted->SetShowHint(true);
    HWND hiddenWindow = Application->GetHandle();
    // The mouse over the hinted control has the tooltip made a moment later.
    SendMessageA(hinted->GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    wintest::PumpUntil([] { return !Application->GetHintWindow().IsTooltipDue(); });
    HWND tooltip = Application->GetHintWindow().GetHandle();
    ASSERT_NE(tooltip, nullptr);
    RunDriver driver;
    driver.postOnShow = WM_CLOSE;
    driver.postTo = main->GetHandle();
    main->SetOnShow(TNotifyEvent(&driver, &RunDriver::OnShow));

    Application->Run();

    for (const Farewell* farewell : {&mainFarewell, &secondFarewell}) {
        EXPECT_TRUE(farewell->freed);
        EXPECT_FALSE(farewell->duringProcessEnd);
        EXPECT_TRUE(farewell->hiddenWindowAlive);
        EXPECT_TRUE(farewell->ownWindowAlive);
    }
    EXPECT_EQ(Application->GetMainForm(), nullptr);
    EXPECT_EQ(Application->GetComponentCount(), 0);
    // Nothing of the class library is left for the end of the process.
    EXPECT_FALSE(IsWindow(hiddenWindow));
    EXPECT_FALSE(IsWindow(tooltip));
    EXPECT_EQ(LiveHandleCount(HandleKind::Window), 0);
    EXPECT_EQ(LiveHandleCount(HandleKind::Timer), 0);
    EXPECT_EQ(LiveHandleCount(HandleKind::DeviceContext), 0);
}

// A start-up that fails before the loop: the entry point's Finalize frees what was made.
TEST(Run, FinalizeFreesWhatAFailedStartUpLeft) {
    if (!RunningAlone())
        GTEST_SKIP() << "frees the application's forms: runs in a process of its own";
    TForm* main = nullptr;
    Application->CreateForm(main);
    Farewell farewell;
    new Goodbye(main, &farewell);
    main->HandleNeeded();
    FailingForm* failing = nullptr;
    EXPECT_THROW(Application->CreateForm(failing), EFOpenError);

    Application->Finalize();
    EXPECT_TRUE(farewell.freed);
    EXPECT_TRUE(farewell.hiddenWindowAlive);
    EXPECT_EQ(Application->GetMainForm(), nullptr);
    EXPECT_EQ(LiveHandleCount(HandleKind::Window), 0);
    Application->Finalize(); // again: nothing left to do
    EXPECT_EQ(LiveHandleCount(HandleKind::Window), 0);
}
