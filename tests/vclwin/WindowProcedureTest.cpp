// The window-procedure boundary: exceptions while a window is made come out of the call
// that made it, a refused window names the system's error, the report of an exception
// never fails into Windows, and one error box is open at a time.

#include "TestControls.h"
#include "WinSupport.h"

#include "rtl/MessageBox.h"
#include "vcl/win/BoundWindow.h"
#include "vcl/win/Timer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

using namespace vcl;

namespace {

// Collects the boxes shown through the message-box seam for the length of a test.
struct BoxCollector {
    std::vector<std::string> texts;
    rtl::MessageBoxHandler previous =
        rtl::SetMessageBoxHandler([this](const rtl::MessageBoxRequest& r) {
            texts.push_back(r.text);
            return IDOK;
        });
    ~BoxCollector() { rtl::SetMessageBoxHandler(previous); }
};

// Throws from its window procedure when the given message arrives, once.
class BrittleForm : public TForm {
public:
    explicit BrittleForm(UINT failOn) : TForm(nullptr), m_failOn(failOn) {
        SetBorderStyle(bsNone);
        SetBounds(300, 300, 50, 40);
    }
    const char* ClassName() const override { return "TBrittleForm"; }
    void WndProc(TMessage& message) override {
        if (message.Msg == m_failOn) {
            m_failOn = 0;
            throw EFOpenError("Cannot open file C:\\resource\\close_n.png");
        }
        TForm::WndProc(message);
    }

private:
    UINT m_failOn;
};

class BrittlePanel : public wintest::Panel {
public:
    BrittlePanel(TWinControl* parent, UINT failOn)
        : Panel(parent, parent, Bounds(0, 0, 10, 10), clBlack), m_failOn(failOn) {}
    const char* ClassName() const override { return "TBrittlePanel"; }
    void WndProc(TMessage& message) override {
        if (message.Msg == m_failOn) {
            m_failOn = 0;
            throw EOutOfMemory("Out of system resources");
        }
        Panel::WndProc(message);
    }

private:
    UINT m_failOn;
};

} // namespace

TEST(Boundary, AnExceptionWhileTheWindowIsMadeReachesTheCallThatMadeItAndLeavesNoWindow) {
    BoxCollector boxes;
    Application->GetHandle(); // the owner of every form, made before the counting starts
    for (UINT failOn : {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE}) {
        SCOPED_TRACE(failOn);
        const int windows = wintest::ThreadWindowCount();
        const int owned = LiveHandleCount(HandleKind::Window);
        std::unique_ptr<BrittleForm> form(new BrittleForm(failOn));
        try {
            form->HandleNeeded();
            ADD_FAILURE() << "no exception";
        } catch (const EFOpenError& e) {
            EXPECT_STREQ(e.what(), "Cannot open file C:\\resource\\close_n.png");
        }
        EXPECT_FALSE(form->HandleAllocated());
        EXPECT_EQ(wintest::ThreadWindowCount(), windows);
        EXPECT_EQ(LiveHandleCount(HandleKind::Window), owned);

        // The object is whole: asked again, it makes its window.
        EXPECT_NE(form->GetHandle(), nullptr);
        EXPECT_EQ(LiveHandleCount(HandleKind::Window), owned + 1);
    }
    EXPECT_TRUE(boxes.texts.empty());

    // A child that fails leaves its parent's window as it was.
    std::unique_ptr<TForm> form(wintest::NewForm());
    HWND parent = form->GetHandle();
    auto* panel = new BrittlePanel(nullptr, WM_CREATE);
    EXPECT_THROW(panel->SetParent(form.get()), EOutOfMemory);
    EXPECT_FALSE(panel->HandleAllocated());
    EXPECT_TRUE(IsWindow(parent));
    EXPECT_EQ(GetWindow(parent, GW_CHILD), nullptr);
    delete panel;
    EXPECT_TRUE(boxes.texts.empty());
}

namespace {

// A control whose window the system refuses: its parent window is gone.
class Orphan : public TCustomControl {
public:
    Orphan(HWND goneParent, const char* className)
        : TCustomControl(nullptr), m_goneParent(goneParent), m_className(className) {}
    const char* ClassName() const override { return m_className; }

protected:
    void CreateParams(TCreateParams& params) override {
        TCustomControl::CreateParams(params);
        params.WndParent = m_goneParent;
    }

private:
    HWND m_goneParent;
    const char* m_className;
};

} // namespace

TEST(Boundary, ARefusedWindowNamesTheSystemErrorAndAForeignClassIsRefused) {
    HWND gone = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(gone, nullptr);
    DestroyWindow(gone);
    const int owned = LiveHandleCount(HandleKind::Window);

    Orphan orphan(gone, "TOrphan");
    try {
        orphan.HandleNeeded();
        ADD_FAILURE() << "no exception";
    } catch (const EOSError& e) {
        EXPECT_NE(e.GetErrorCode(), 0u);
        const std::string expected =
            "Cannot create window TOrphan (system error " + std::to_string(e.GetErrorCode());
        EXPECT_EQ(std::string(e.what()).rfind(expected, 0), 0u) << e.what();
        EXPECT_EQ(std::string(e.what()).back(), ')') << e.what();
    }
    EXPECT_FALSE(orphan.HandleAllocated());
    EXPECT_EQ(LiveHandleCount(HandleKind::Window), owned);

    // A class of that name exists already, with the system's procedure.
    std::unique_ptr<TForm> form(wintest::NewForm());
    Orphan button(form->GetHandle(), "Button");
    try {
        button.HandleNeeded();
        ADD_FAILURE() << "no exception";
    } catch (const EInvalidOperation& e) {
        EXPECT_STREQ(e.what(), "Window class Button belongs to another window procedure");
    }
    EXPECT_EQ(LiveHandleCount(HandleKind::Window), owned + 1);
}

namespace {

// Counts what reaches it; everything else is the default window procedure's.
struct CountingHandler {
    BoundWindow* window = nullptr;
    int messages = 0;
    void WndProc(TMessage& message) {
        ++messages;
        message.Result = DefWindowProcA(window->Get(), message.Msg, message.WParam, message.LParam);
    }
};

} // namespace

TEST(Boundary, AWindowBindsOnlyInItsOwnCreationAndNeverAgain) {
    CountingHandler made;
    CountingHandler stranger;
    BoundWindow window(TWndMethod(&made, &CountingHandler::WndProc), nullptr);
    BoundWindow other(TWndMethod(&stranger, &CountingHandler::WndProc), nullptr);
    made.window = &window;
    stranger.window = &other;
    TCreateParams params;
    params.WinClassName = "TBindingProbe";
    params.Style = WS_POPUP;
    window.Create(params);
    ASSERT_NE(window.Get(), nullptr);

    // A WM_NCCREATE that no creation sent, naming another binding, then one naming
    // nothing that exists, from this thread and from another one.
    CREATESTRUCTA create = {};
    create.lpCreateParams = &other;
    SendMessageA(window.Get(), WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create));
    CREATESTRUCTA madeUp = {};
    madeUp.lpCreateParams = reinterpret_cast<void*>(static_cast<UINT_PTR>(0x10));
    SendMessageA(window.Get(), WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&madeUp));
    std::atomic<bool> sent{false};
    std::thread sender([&] {
        DWORD_PTR answer = 0;
        SendMessageTimeoutA(window.Get(), WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&madeUp),
                            SMTO_NORMAL, 5000, &answer);
        sent = true;
    });
    EXPECT_TRUE(wintest::PumpUntil([&] { return sent.load(); }));
    sender.join();

    EXPECT_EQ(other.Get(), nullptr);
    EXPECT_EQ(stranger.messages, 0);
    const int before = made.messages;
    SendMessageA(window.Get(), WM_GETTEXTLENGTH, 0, 0);
    EXPECT_EQ(made.messages, before + 1);
    EXPECT_EQ(stranger.messages, 0);
}

namespace {

struct Thrower {
    void OnClick(TObject*) { throw EInvalidOperation("Cannot open file C:\\missing.png"); }
};

struct FailingReporter {
    int calls = 0;
    void OnException(TObject*, const std::exception&) {
        ++calls;
        throw std::runtime_error("the handler failed too");
    }
};

void Click(HWND window) {
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
}

} // namespace

TEST(Boundary, TheReportOfAnExceptionNeverFailsIntoWindows) {
    std::unique_ptr<TForm> form(wintest::NewForm());
    auto* panel = new wintest::Panel(form.get(), form.get(), Bounds(0, 0, 10, 10), clBlack);
    Thrower thrower;
    panel->SetOnClick(TNotifyEvent(&thrower, &Thrower::OnClick));

    // OnException throws: the standard box still shows the first exception.
    {
        BoxCollector boxes;
        FailingReporter reporter;
        const TExceptionEvent saved = Application->GetOnException();
        Application->SetOnException(TExceptionEvent(&reporter, &FailingReporter::OnException));
        Click(panel->GetHandle());
        Application->SetOnException(saved);
        EXPECT_EQ(reporter.calls, 1);
        EXPECT_EQ(boxes.texts, (std::vector<std::string>{"Cannot open file C:\\missing.png."}));
    }

    // The box itself cannot be shown: the report is given up, and the next one is made.
    int attempts = 0;
    auto previous = rtl::SetMessageBoxHandler([&](const rtl::MessageBoxRequest&) -> int {
        ++attempts;
        throw std::bad_alloc();
    });
    Click(panel->GetHandle());
    Click(panel->GetHandle());
    rtl::SetMessageBoxHandler(previous);
    EXPECT_EQ(attempts, 2);
    EXPECT_FALSE(Application->IsHandlingException());
    EXPECT_TRUE(IsWindow(panel->GetHandle()));
}

namespace {

// A timer whose handler fails on every tick, and a box that stays open (running the
// message loop, as a real box does) until several more ticks have come.
struct FailingTicks {
    TTimer* timer = nullptr;
    HWND brittle = nullptr;
    int handlerCalls = 0;
    int ticksQueued = 0;
    int boxes = 0;
    int open = 0;
    int mostOpen = 0;
    int handlerCallsWhileFirstBoxOpen = 0;
    std::vector<std::string> texts;

    void OnTimer(TObject*) {
        ++handlerCalls;
        throw Exception("Cannot open file C:\\resource\\pop_01_shadow.png");
    }
    void OnMessage(MSG& msg, bool&) {
        if (msg.message == WM_TIMER)
            ++ticksQueued;
    }
    int Box(const rtl::MessageBoxRequest& request) {
        ++boxes;
        ++open;
        mostOpen = std::max(mostOpen, open);
        texts.push_back(request.text);
        if (boxes == 1) {
            const int until = ticksQueued + 5;
            EXPECT_TRUE(wintest::PumpUntil([&] { return ticksQueued >= until; }, 30000));
            // Another window fails while the box is open: no second box either.
            Click(brittle);
            handlerCallsWhileFirstBoxOpen = handlerCalls;
        } else {
            timer->SetEnabled(false);
        }
        --open;
        return IDOK;
    }
};

} // namespace

TEST(Boundary, OneErrorBoxAtATimeAndNoTickWhileItIsOpen) {
    std::unique_ptr<TForm> form(wintest::NewForm());
    auto* panel = new wintest::Panel(form.get(), form.get(), Bounds(0, 0, 10, 10), clBlack);
    Thrower thrower;
    panel->SetOnClick(TNotifyEvent(&thrower, &Thrower::OnClick));

    FailingTicks ticks;
    ticks.brittle = panel->GetHandle();
    auto* timer = new TTimer(form.get());
    ticks.timer = timer;
    const TMessageEvent savedHook = Application->GetOnMessage();
    Application->SetOnMessage(TMessageEvent(&ticks, &FailingTicks::OnMessage));
    auto previous = rtl::SetMessageBoxHandler(
        [&](const rtl::MessageBoxRequest& request) { return ticks.Box(request); });
    timer->SetInterval(10);
    timer->SetOnTimer(TNotifyEvent(&ticks, &FailingTicks::OnTimer));

    const bool secondBox = wintest::PumpUntil([&] { return ticks.boxes >= 2; }, 30000);
    rtl::SetMessageBoxHandler(previous);
    Application->SetOnMessage(savedHook);
    ASSERT_TRUE(secondBox);
    EXPECT_EQ(ticks.mostOpen, 1);
    EXPECT_EQ(ticks.handlerCallsWhileFirstBoxOpen, 1);
    EXPECT_EQ(ticks.texts,
              (std::vector<std::string>{"Cannot open file C:\\resource\\pop_01_shadow.png.",
                                        "Cannot open file C:\\resource\\pop_01_shadow.png."}));
}
