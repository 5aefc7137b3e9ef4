// Forms: the window made on demand with the parameters CreateParams gives, showing and
// hiding with their events, the modal loop, the replaceable window procedure, focus and
// keys, layout.

#include "TestControls.h"
#include "WinSupport.h"

#include "rtl/MessageBox.h"
#include "vcl/win/Dpi.h"
#include "vcl/win/HintWindow.h"
#include "vcl/win/Image.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vcl;
using wintest::Panel;
using wintest::Recorder;
using Lines = std::vector<std::string>;

TEST(Form, TheWindowIsMadeOnDemandWithTheFormsSettings) {
    std::unique_ptr<TForm> form(new TForm(nullptr));
    form->SetCaption("K.Velta");
    form->SetBorderStyle(bsNone);
    form->SetBounds(310, 320, 330, 340);
    EXPECT_FALSE(form->HandleAllocated());
    HWND window = form->GetHandle();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(form->HandleAllocated());
    EXPECT_FALSE(IsWindowVisible(window));

    char text[64] = {};
    GetWindowTextA(window, text, sizeof(text));
    EXPECT_STREQ(text, "K.Velta");
    char className[64] = {};
    GetClassNameA(window, className, sizeof(className));
    EXPECT_STREQ(className, "TForm");
    RECT r = {};
    GetWindowRect(window, &r);
    EXPECT_EQ(r.left, 310);
    EXPECT_EQ(r.top, 320);
    EXPECT_EQ(r.right - r.left, 330);
    EXPECT_EQ(r.bottom - r.top, 340);
    // The application's hidden window owns every form.
    EXPECT_EQ(GetWindow(window, GW_OWNER), Application->GetHandle());

    form->SetCaption("Other");
    GetWindowTextA(window, text, sizeof(text));
    EXPECT_STREQ(text, "Other");
    form->SetBounds(311, 321, 100, 50);
    GetWindowRect(window, &r);
    EXPECT_EQ(r.left, 311);
    EXPECT_EQ(r.right - r.left, 100);
}

TEST(Form, BorderStylesGiveTheirWindowStyles) {
    struct Case {
        TFormBorderStyle border;
        DWORD present;
        DWORD absent;
        DWORD exPresent;
    };
    const std::vector<Case> cases = {
        {bsNone, WS_POPUP, WS_CAPTION | WS_THICKFRAME, 0},
        {bsSingle, WS_CAPTION | WS_SYSMENU, WS_THICKFRAME, 0},
        {bsSizeable, WS_CAPTION | WS_THICKFRAME, WS_POPUP, 0},
        {bsDialog, WS_POPUP | WS_CAPTION, WS_THICKFRAME, WS_EX_DLGMODALFRAME},
        {bsToolWindow, WS_CAPTION, WS_THICKFRAME, WS_EX_TOOLWINDOW},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TForm> form(new TForm(nullptr));
        form->SetBorderStyle(c.border);
        const DWORD style = GetWindowLongA(form->GetHandle(), GWL_STYLE);
        const DWORD exStyle = GetWindowLongA(form->GetHandle(), GWL_EXSTYLE);
        EXPECT_EQ(style & c.present, c.present) << c.border;
        EXPECT_EQ(style & c.absent, 0u) << c.border;
        EXPECT_EQ(exStyle & c.exPresent, c.exPresent) << c.border;
    }
}

TEST(Form, ClientSizeLeavesRoomForTheBorders) {
    for (TFormBorderStyle border : {bsNone, bsSingle, bsSizeable}) {
        std::unique_ptr<TForm> form(new TForm(nullptr));
        form->SetBorderStyle(border);
        form->SetClientWidth(414);
        form->SetClientHeight(192);
        EXPECT_EQ(form->GetClientWidth(), 414) << border;
        form->HandleNeeded();
        EXPECT_EQ(form->GetClientWidth(), 414) << border;
        EXPECT_EQ(form->GetClientHeight(), 192) << border;
        RECT client = {};
        GetClientRect(form->GetHandle(), &client);
        EXPECT_EQ(client.right, 414) << border;
        EXPECT_EQ(client.bottom, 192) << border;
    }
}

TEST(Form, ChangingTheBorderStyleMakesTheWindowAgain) {
    std::unique_ptr<TForm> form(wintest::NewForm());
    auto* panel = new Panel(form.get(), form.get(), Bounds(1, 2, 3, 4), clBlack);
    HWND first = form->GetHandle();
    form->SetBorderStyle(bsSingle);
    HWND second = form->GetHandle();
    EXPECT_FALSE(IsWindow(first));
    EXPECT_NE(GetWindowLongA(second, GWL_STYLE) & WS_CAPTION, 0);
    ASSERT_TRUE(panel->HandleAllocated());
    EXPECT_EQ(GetParent(panel->GetHandle()), second);
}

namespace {

class ShadowLikeForm : public TForm {
public:
    ShadowLikeForm(TComponent* owner, TForm* ownerForm) : TForm(owner), m_ownerForm(ownerForm) {
        SetBorderStyle(bsNone);
    }
    const char* ClassName() const override { return "TShadowLikeForm"; }

protected:
    void CreateParams(TCreateParams& params) override {
        TForm::CreateParams(params);
        params.Style |= WS_POPUP;
        params.ExStyle |= WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
        params.WndParent = m_ownerForm->GetHandle();
    }

private:
    TForm* m_ownerForm;
};

} // namespace

TEST(Form, CreateParamsReachTheRealWindow) {
    std::unique_ptr<TForm> owner(wintest::NewForm());
    std::unique_ptr<ShadowLikeForm> shadow(new ShadowLikeForm(nullptr, owner.get()));
    HWND window = shadow->GetHandle();
    char className[64] = {};
    GetClassNameA(window, className, sizeof(className));
    EXPECT_STREQ(className, "TShadowLikeForm");
    EXPECT_NE(GetWindowLongA(window, GWL_STYLE) & WS_POPUP, 0);
    const LONG ex = GetWindowLongA(window, GWL_EXSTYLE);
    EXPECT_EQ(ex & (WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE), WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE);
    EXPECT_EQ(GetWindow(window, GW_OWNER), owner->GetHandle());

    // A form that does not take the activation is shown without taking it.
    owner->Show();
    SetActiveWindow(owner->GetHandle());
    shadow->Show();
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(GetActiveWindow(), owner->GetHandle());
}

TEST(Form, OnShowAndOnHideFireOncePerChange) {
    std::unique_ptr<TForm> form(wintest::NewForm());
    form->SetName("f");
    Recorder recorder;
    form->SetOnShow(TNotifyEvent(&recorder, &Recorder::Show));
    form->SetOnHide(TNotifyEvent(&recorder, &Recorder::Hide));
    const std::vector<bool> steps = {true, true, false, false, true, false};
    std::vector<bool> visibleWindow;
    for (bool visible : steps) {
        form->SetVisible(visible);
        visibleWindow.push_back(IsWindowVisible(form->GetHandle()) != FALSE);
    }
    EXPECT_EQ(recorder.lines, (Lines{"f show", "f hide", "f show", "f hide"}));
    EXPECT_EQ(visibleWindow, steps);
    form->Hide();
    EXPECT_EQ(recorder.lines.size(), 4u);
}

namespace {

// Shows whether the window was on the screen when OnShow ran: OnShow comes first.
struct ShowWatcher {
    TForm* form = nullptr;
    bool windowVisibleInOnShow = true;
    void OnShow(TObject*) { windowVisibleInOnShow = IsWindowVisible(form->GetHandle()) != FALSE; }
};

} // namespace

TEST(Form, OnShowRunsBeforeTheWindowAppears) {
    std::unique_ptr<TForm> form(wintest::NewForm());
    ShowWatcher watcher{form.get()};
    form->SetOnShow(TNotifyEvent(&watcher, &ShowWatcher::OnShow));
    form->Show();
    EXPECT_FALSE(watcher.windowVisibleInOnShow);
    EXPECT_TRUE(IsWindowVisible(form->GetHandle()));
}

namespace {

// A dialog whose button sets the modal result when clicked; the click is queued from
// OnShow, as a user's would arrive while the modal loop runs.
struct ModalDriver {
    TForm* dialog = nullptr;
    Panel* button = nullptr;
    HWND other = nullptr;
    bool otherEnabledWhileModal = true;
    UINT queued = WM_LBUTTONDOWN;
    TModalResult result = mrYes;

    void OnShow(TObject*) {
        otherEnabledWhileModal = IsWindowEnabled(other) != FALSE;
        if (queued == WM_LBUTTONDOWN) {
            PostMessageA(button->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
            PostMessageA(button->GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        } else {
            PostMessageA(dialog->GetHandle(), queued, 0, 0);
        }
    }
    void ButtonClick(TObject* sender) {
        GetParentForm(static_cast<TControl*>(sender))->SetModalResult(result);
    }
};

} // namespace

TEST(Form, ShowModalReturnsTheModalResultAControlSet) {
    struct Case {
        UINT queued;
        TModalResult result;
        TModalResult expected;
    };
    for (const Case& c : std::vector<Case>{{WM_LBUTTONDOWN, mrYes, mrYes},
                                           {WM_LBUTTONDOWN, mrOk, mrOk},
                                           {WM_CLOSE, mrNone, mrCancel}}) {
        std::unique_ptr<TForm> other(wintest::NewForm(100, 100, 50, 50));
        other->Show();
        std::unique_ptr<TForm> dialog(wintest::NewForm());
        auto* button = new Panel(dialog.get(), dialog.get(), Bounds(10, 10, 40, 20), clBlack);
        ModalDriver driver{dialog.get(), button, other->GetHandle()};
        driver.queued = c.queued;
        driver.result = c.result;
        button->SetOnClick(TNotifyEvent(&driver, &ModalDriver::ButtonClick));
        dialog->SetOnShow(TNotifyEvent(&driver, &ModalDriver::OnShow));

        EXPECT_EQ(dialog->ShowModal(), c.expected);
        EXPECT_FALSE(dialog->GetVisible());
        EXPECT_FALSE(dialog->IsModal());
        EXPECT_FALSE(driver.otherEnabledWhileModal);
        EXPECT_TRUE(IsWindowEnabled(other->GetHandle()));
    }
}

TEST(Form, AVisibleFormCannotBeMadeModal) {
    std::unique_ptr<TForm> form(wintest::NewForm());
    form->Show();
    EXPECT_THROW(form->ShowModal(), EInvalidOperation);
}

TEST(Form, CloseHidesAFormUnlessOnCloseSaysOtherwise) {
    struct Closer {
        TCloseAction action = caHide;
        bool allow = true;
        void OnClose(TObject*, TCloseAction& a) { a = action; }
        void OnCloseQuery(TObject*, bool& canClose) { canClose = allow; }
    };
    struct Case {
        TCloseAction action;
        bool allow;
        bool visibleAfter;
    };
    for (const Case& c :
         std::vector<Case>{{caHide, true, false}, {caNone, true, true}, {caHide, false, true}}) {
        std::unique_ptr<TForm> form(wintest::NewForm());
        Closer closer{c.action, c.allow};
        form->SetOnClose(TCloseEvent(&closer, &Closer::OnClose));
        form->SetOnCloseQuery(TCloseQueryEvent(&closer, &Closer::OnCloseQuery));
        form->Show();
        SendMessageA(form->GetHandle(), WM_CLOSE, 0, 0);
        EXPECT_EQ(form->GetVisible(), c.visibleAfter);
        EXPECT_TRUE(IsWindow(form->GetHandle()));
    }
}

TEST(Form, ReleaseFreesTheFormFromTheMessageLoop) {
    struct Watch : TComponent {
        explicit Watch(TComponent* owner, bool* gone) : TComponent(owner), m_gone(gone) {}
        ~Watch() override { *m_gone = true; }
        bool* m_gone;
    };
    bool gone = false;
    TForm* form = wintest::NewForm();
    new Watch(form, &gone);
    HWND window = form->GetHandle();
    form->Release();
    EXPECT_FALSE(gone);
    EXPECT_TRUE(wintest::PumpUntil([&] { return gone; }));
    EXPECT_FALSE(IsWindow(window));
}

namespace {

constexpr UINT kCounted = WM_USER + 1;
constexpr UINT kSwallowed = WM_USER + 2;

class CountingForm : public TForm {
public:
    explicit CountingForm(TComponent* owner) : TForm(owner) {}
    int counted = 0;
    int swallowed = 0;

    void Dispatch(TMessage& message) override {
        if (message.Msg == kCounted) {
            ++counted;
            message.Result = 7;
            return;
        }
        if (message.Msg == kSwallowed) {
            ++swallowed;
            return;
        }
        TForm::Dispatch(message);
    }
};

struct Hook {
    TWndMethod saved;
    std::vector<UINT> seen;
    void WindowProc(TMessage& message) {
        if (message.Msg == kCounted || message.Msg == kSwallowed)
            seen.push_back(message.Msg);
        if (message.Msg == kSwallowed) {
            message.Result = 42;
            return;
        }
        saved(message);
    }
};

} // namespace

TEST(Form, AReplacedWindowProcSeesSwallowsAndForwardsMessages) {
    std::unique_ptr<CountingForm> form(new CountingForm(nullptr));
    form->SetBorderStyle(bsNone);
    HWND window = form->GetHandle();
    Hook hook;
    hook.saved = form->GetWindowProc();
    form->SetWindowProc(TWndMethod(&hook, &Hook::WindowProc));

    EXPECT_EQ(SendMessageA(window, kCounted, 0, 0), 7);
    EXPECT_EQ(SendMessageA(window, kSwallowed, 0, 0), 42);
    // Painting and everything else still works through the saved procedure.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(hook.seen, (std::vector<UINT>{kCounted, kSwallowed}));
    EXPECT_EQ(form->counted, 1);
    EXPECT_EQ(form->swallowed, 0);
    EXPECT_EQ(form->Perform(kSwallowed), 42);

    form->SetWindowProc(hook.saved);
    SendMessageA(window, kSwallowed, 0, 0);
    EXPECT_EQ(form->swallowed, 1);
    EXPECT_EQ(hook.seen.size(), 3u);
}

TEST(Form, HandlersThatThrowAreReportedInTheExceptionBox) {
    struct Thrower {
        int kind = 0;
        void OnClick(TObject*) {
            if (kind == 0)
                throw EInvalidOperation("Cannot open file C:\\missing.png");
            if (kind == 1)
                throw std::runtime_error("Out of system resources.");
            throw 42;
        }
    };
    std::vector<rtl::MessageBoxRequest> boxes;
    auto previous = rtl::SetMessageBoxHandler([&](const rtl::MessageBoxRequest& request) {
        boxes.push_back(request);
        return IDOK;
    });
    std::unique_ptr<TForm> form(wintest::NewForm());
    auto* panel = new Panel(form.get(), form.get(), Bounds(0, 0, 10, 10), clBlack);
    Thrower thrower;
    panel->SetOnClick(TNotifyEvent(&thrower, &Thrower::OnClick));
    for (int kind = 0; kind < 3; ++kind) {
        thrower.kind = kind;
        SendMessageA(panel->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
        SendMessageA(panel->GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
    }
    rtl::SetMessageBoxHandler(previous);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, "Cannot open file C:\\missing.png.");
    EXPECT_EQ(boxes[0].kind, rtl::MessageBoxKind::Error);
    EXPECT_EQ(boxes[1].text, "Out of system resources.");
    EXPECT_EQ(boxes[2].text, "Unknown exception.");
    // The window survived all three.
    EXPECT_TRUE(IsWindow(panel->GetHandle()));
}

TEST(Form, FocusKeysAndTabbing) {
    struct Keys {
        std::vector<std::string> lines;
        void Enter(TObject* s) { lines.push_back(Recorder::NameOf(s) + " enter"); }
        void Exit(TObject* s) { lines.push_back(Recorder::NameOf(s) + " exit"); }
        void Down(TObject* s, WORD& key, TShiftState) {
            lines.push_back(Recorder::NameOf(s) + " keydown " + std::to_string(key));
        }
        void Press(TObject* s, char& key) {
            lines.push_back(Recorder::NameOf(s) + " keypress " + std::string(1, key));
        }
    };
    std::unique_ptr<TForm> form(wintest::NewForm());
    auto* one = new Panel(form.get(), form.get(), Bounds(0, 0, 20, 20), clBlack);
    auto* two = new Panel(form.get(), form.get(), Bounds(30, 0, 20, 20), clBlack);
    auto* skipped = new Panel(form.get(), form.get(), Bounds(60, 0, 20, 20), clBlack);
    one->SetName("one");
    two->SetName("two");
    one->SetTabStop(true);
    two->SetTabStop(true);
    Keys keys;
    for (Panel* p : {one, two, skipped}) {
        p->SetOnEnter(TNotifyEvent(&keys, &Keys::Enter));
        p->SetOnExit(TNotifyEvent(&keys, &Keys::Exit));
        p->SetOnKeyDown(TKeyEvent(&keys, &Keys::Down));
        p->SetOnKeyPress(TKeyPressEvent(&keys, &Keys::Press));
    }
    form->Show();
    one->SetFocus();
    EXPECT_TRUE(one->Focused());
    SendMessageA(one->GetHandle(), WM_KEYDOWN, 'A', 0);
    SendMessageA(one->GetHandle(), WM_CHAR, 'a', 0);
    SendMessageA(one->GetHandle(), WM_KEYDOWN, VK_TAB, 0);
    EXPECT_TRUE(two->Focused());
    SendMessageA(two->GetHandle(), WM_KEYDOWN, VK_TAB, 0);
    EXPECT_TRUE(one->Focused());
    EXPECT_EQ(keys.lines,
              (Lines{"one enter", "one keydown 65", "one keypress a", "one keydown 9", "one exit",
                     "two enter", "two keydown 9", "two exit", "one enter"}));

    skipped->SetEnabled(false);
    EXPECT_THROW(skipped->SetFocus(), EInvalidOperation);
}

TEST(Form, AlignedControlsShareTheClientArea) {
    std::unique_ptr<TForm> form(wintest::NewForm(300, 300, 200, 150));
    auto* top = new Panel(form.get(), form.get(), Bounds(5, 5, 10, 20), clBlack);
    auto* left = new Panel(form.get(), form.get(), Bounds(5, 5, 30, 10), clBlack);
    auto* client = new Panel(form.get(), form.get(), Bounds(0, 0, 1, 1), clBlack);
    top->SetAlign(alTop);
    left->SetAlign(alLeft);
    client->SetAlign(alClient);
    EXPECT_EQ(top->GetBoundsRect(), Rect(0, 0, 200, 20));
    EXPECT_EQ(left->GetBoundsRect(), Rect(0, 20, 30, 150));
    EXPECT_EQ(client->GetBoundsRect(), Rect(30, 20, 200, 150));
    form->SetBounds(300, 300, 300, 200);
    EXPECT_EQ(top->GetBoundsRect(), Rect(0, 0, 300, 20));
    EXPECT_EQ(client->GetBoundsRect(), Rect(30, 20, 300, 200));
}

namespace {

// Keeps the size of its face whatever size it is given, as a skinned button does.
template <typename Base> class FixedSize : public Base {
public:
    explicit FixedSize(TComponent* owner) : Base(owner) {}
    int faceWidth = 30;
    int faceHeight = 20;
    int asked = 0;

protected:
    bool CanResize(int& newWidth, int& newHeight) override {
        ++asked;
        if (this->GetWidth() == faceWidth && this->GetHeight() == faceHeight)
            return false;
        newWidth = faceWidth;
        newHeight = faceHeight;
        return true;
    }
};

} // namespace

TEST(Form, ARefusedSizeStillMovesTheControl) {
    std::unique_ptr<TForm> form(wintest::NewForm());
    auto* windowless = new FixedSize<TGraphicControl>(form.get());
    auto* windowed = new FixedSize<TCustomControl>(form.get());
    windowless->SetParent(form.get());
    windowed->SetParent(form.get());
    for (TControl* c : std::vector<TControl*>{windowless, windowed}) {
        c->SetBounds(5, 6, 0, 0);
        EXPECT_EQ(c->GetBoundsRect(), Bounds(5, 6, 30, 20));
        c->SetLeft(50);
        EXPECT_EQ(c->GetBoundsRect(), Bounds(50, 6, 30, 20));
        c->SetBounds(60, 70, 99, 99);
        EXPECT_EQ(c->GetBoundsRect(), Bounds(60, 70, 30, 20));
    }
    // The window itself keeps the size when someone else resizes it.
    SetWindowPos(windowed->GetHandle(), nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER);
    RECT r = {};
    GetWindowRect(windowed->GetHandle(), &r);
    EXPECT_EQ(r.right - r.left, 30);
    EXPECT_EQ(r.bottom - r.top, 20);
    windowed->faceWidth = 40;
    SetWindowPos(windowed->GetHandle(), nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER);
    GetWindowRect(windowed->GetHandle(), &r);
    EXPECT_EQ(r.right - r.left, 40);
    EXPECT_EQ(windowed->GetWidth(), 40);
}

TEST(Form, AnAutoSizedImageTakesItsPicturesSize) {
    std::unique_ptr<TForm> form(wintest::NewForm());
    auto* image = new TImage(form.get());
    image->SetParent(form.get());
    image->SetBounds(5, 5, 10, 10);
    image->SetAutoSize(true);
    EXPECT_EQ(image->GetWidth(), 0); // an empty picture has no size
    image->GetPicture()->GetBitmap()->SetSize(50, 30);
    EXPECT_EQ(image->GetBoundsRect(), Bounds(5, 5, 50, 30));
    image->GetPicture()->GetBitmap()->SetSize(0, 30);
    EXPECT_EQ(image->GetBoundsRect(), Bounds(5, 5, 50, 30));
    image->SetAlign(alLeft);
    image->GetPicture()->GetBitmap()->SetSize(60, 40);
    EXPECT_EQ(image->GetWidth(), 60);
    EXPECT_EQ(image->GetHeight(), form->GetClientHeight());
}

TEST(Form, ParentFontFlowsToChildrenUntilTheyChangeTheirOwn) {
    std::unique_ptr<TForm> form(wintest::NewForm());
    form->GetFont()->SetName("Arial");
    auto* follower = new Panel(form.get(), form.get(), Bounds(0, 0, 5, 5), clBlack);
    auto* own = new Panel(form.get(), form.get(), Bounds(0, 0, 5, 5), clBlack);
    EXPECT_EQ(follower->GetFont()->GetName(), "Arial");
    own->GetFont()->SetHeight(-12);
    EXPECT_FALSE(own->GetParentFont());
    form->GetFont()->SetColor(clRed);
    EXPECT_EQ(follower->GetFont()->GetColor(), clRed);
    EXPECT_TRUE(follower->GetParentFont());
    EXPECT_NE(own->GetFont()->GetColor(), clRed);
}

TEST(Form, HintsAreToolsOfTheApplicationsTooltip) {
    // The tooltip is the process's: an earlier test of this process may have made it.
    const bool first = Application->GetHintWindow().GetHandle() == nullptr;
    std::unique_ptr<TForm> form(wintest::NewForm());
    auto* box = new wintest::Box(form.get(), form.get(), Bounds(10, 20, 30, 40), clBlack);
    auto* panel = new Panel(form.get(), form.get(), Bounds(50, 20, 30, 40), clBlack);
    box->SetHint("Close");
    box->SetShowHint(true);
    panel->SetHint("Ok");
    panel->SetShowHint(true);
    form->HandleNeeded();
    // Recorded, but nothing is made until the mouse first moves over a tool: a move over
    // a window that hosts none, or over a tool's window beside every tool, makes nothing.
    EXPECT_TRUE(Application->GetHintWindow().HasTool(box));
    if (first) {
        std::unique_ptr<TForm> other(wintest::NewForm());
        SendMessageA(other->GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
        SendMessageA(form->GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
        wintest::PumpFor(2 * HintWindow::kMakeDelayMs);
        EXPECT_FALSE(Application->GetHintWindow().IsTooltipDue());
        EXPECT_EQ(Application->GetHintWindow().GetHandle(), nullptr);
        // A window destroyed while the tooltip is due takes its timer with it: the next move
        // over a tool has the tooltip due again.
        {
            std::unique_ptr<TForm> gone(wintest::NewForm());
            auto* hinted = new wintest::Box(gone.get(), gone.get(), Bounds(0, 0, 10, 10), clBlack);
            hinted->SetHint("Gone");
            hinted->SetShowHint(true);
            gone->HandleNeeded();
            SendMessageA(gone->GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
            EXPECT_TRUE(Application->GetHintWindow().IsTooltipDue());
        }
        // Over a tool, the tooltip is due and made a moment later, from the window's timer.
        SendMessageA(form->GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(12, 22));
        EXPECT_TRUE(Application->GetHintWindow().IsTooltipDue());
        EXPECT_EQ(Application->GetHintWindow().GetHandle(), nullptr);
        EXPECT_TRUE(
            wintest::PumpUntil([] { return Application->GetHintWindow().GetHandle() != nullptr; }));
        EXPECT_FALSE(Application->GetHintWindow().IsTooltipDue());
    }
    HWND tooltip = Application->GetHintWindow().GetHandle();
    ASSERT_NE(tooltip, nullptr);
    EXPECT_NE(GetModuleHandleA("comctl32.dll"), nullptr);

    auto tool = [&](TControl* control, HWND host, std::string* text) {
        char buffer[80] = {};
        TTTOOLINFOA info = {};
        info.cbSize = TTTOOLINFOA_V2_SIZE;
        info.hwnd = host;
        info.uId = reinterpret_cast<UINT_PTR>(control);
        info.lpszText = buffer;
        if (!SendMessageA(tooltip, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&info)))
            return TRect{};
        if (text != nullptr) {
            SendMessageA(tooltip, TTM_GETTEXTA, sizeof(buffer), reinterpret_cast<LPARAM>(&info));
            *text = buffer;
        }
        return Rect(info.rect.left, info.rect.top, info.rect.right, info.rect.bottom);
    };
    std::string text;
    EXPECT_EQ(tool(box, form->GetHandle(), &text), Bounds(10, 20, 30, 40));
    EXPECT_EQ(text, "Close");
    EXPECT_EQ(tool(panel, panel->GetHandle(), &text), Rect(0, 0, 30, 40));
    EXPECT_EQ(text, "Ok");

    box->SetLeft(15);
    EXPECT_EQ(tool(box, form->GetHandle(), nullptr), Bounds(15, 20, 30, 40));
    box->SetShowHint(false);
    EXPECT_FALSE(Application->GetHintWindow().HasTool(box));
    form.reset();
    EXPECT_FALSE(Application->GetHintWindow().HasTool(panel));
}

namespace {

// A form that draws itself for its DPI: it tells the size it will take and records the
// changes it was told of.
struct ScalingForm : TForm {
    explicit ScalingForm(TComponent* owner) : TForm(owner) {}
    std::vector<int> changes;
    bool GetSizeForDpi(int dpi, TPoint& windowSize) override {
        windowSize = {415 * dpi / 96, 347 * dpi / 96};
        return true;
    }
    void DpiChanged(int dpi, const TRect& suggested) override {
        changes.push_back(dpi);
        TForm::DpiChanged(dpi, suggested);
    }
};

LRESULT SendDpiChanged(HWND window, int dpi, RECT* suggested) {
    return SendMessageA(window, kDpiChangedMessage, MAKEWPARAM(dpi, dpi),
                        reinterpret_cast<LPARAM>(suggested));
}

} // namespace

TEST(Form, AChangeOfDpiTakesExactlyTheRectangleTheSystemSuggests) {
    std::unique_ptr<ScalingForm> form(new ScalingForm(nullptr));
    form->SetBorderStyle(bsNone);
    form->SetBounds(100, 120, 415, 347);
    HWND window = form->GetHandle();
    EXPECT_EQ(form->GetDpi(), GetSystemDpi()); // one DPI for every monitor here

    RECT suggested = {90, 110, 90 + 830, 110 + 694};
    EXPECT_EQ(SendDpiChanged(window, 192, &suggested), 0);
    EXPECT_EQ(form->changes, std::vector<int>{192});
    RECT r = {};
    GetWindowRect(window, &r);
    EXPECT_EQ(r.left, 90);
    EXPECT_EQ(r.top, 110);
    EXPECT_EQ(r.right - r.left, 830);
    EXPECT_EQ(r.bottom - r.top, 694);
    EXPECT_EQ(form->GetLeft(), 90);
    EXPECT_EQ(form->GetWidth(), 830);

    // A message without a rectangle or a DPI is no change: nothing moves.
    EXPECT_EQ(SendDpiChanged(window, 96, nullptr), 0);
    EXPECT_EQ(SendMessageA(window, kDpiChangedMessage, 0, reinterpret_cast<LPARAM>(&suggested)), 0);
    EXPECT_EQ(form->changes.size(), 1u);
    EXPECT_EQ(form->GetWidth(), 830);
}

TEST(Form, TheSystemAsksTheSizeAFormWillTakeAtAnotherDpi) {
    const struct {
        int dpi;
        LONG width;
        LONG height;
    } cases[] = {{144, 622, 520}, {192, 830, 694}, {96, 415, 347}};
    std::unique_ptr<ScalingForm> scaling(new ScalingForm(nullptr));
    for (const auto& c : cases) {
        SIZE size = {1, 2};
        EXPECT_EQ(SendMessageA(scaling->GetHandle(), kGetDpiScaledSizeMessage, c.dpi,
                               reinterpret_cast<LPARAM>(&size)),
                  TRUE);
        EXPECT_EQ(size.cx, c.width) << c.dpi;
        EXPECT_EQ(size.cy, c.height) << c.dpi;
    }
    // A plain form leaves the size to the system, and so does a message without a size.
    std::unique_ptr<TForm> plain(new TForm(nullptr));
    SIZE size = {1, 2};
    EXPECT_EQ(SendMessageA(plain->GetHandle(), kGetDpiScaledSizeMessage, 192,
                           reinterpret_cast<LPARAM>(&size)),
              FALSE);
    EXPECT_EQ(size.cx, 1);
    EXPECT_EQ(SendMessageA(scaling->GetHandle(), kGetDpiScaledSizeMessage, 192, 0), FALSE);
}
