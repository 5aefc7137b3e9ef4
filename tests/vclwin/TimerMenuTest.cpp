// Timers, popup menus and hidden utility windows.

#include "TestControls.h"
#include "WinSupport.h"

#include "rtl/MessageBox.h"
#include "vcl/win/Menu.h"
#include "vcl/win/Timer.h"
#include "vcl/win/UtilityWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace vcl;

namespace {

struct Ticks {
    int count = 0;
    TTimer* disableOnFirst = nullptr;
    void OnTimer(TObject*) {
        ++count;
        if (disableOnFirst != nullptr)
            disableOnFirst->SetEnabled(false);
    }
};

} // namespace

TEST(Timer, RunsOnlyWhenEnabledWithAnIntervalAndAHandler) {
    TTimer timer(nullptr);
    Ticks ticks;
    EXPECT_TRUE(timer.GetEnabled());
    EXPECT_EQ(timer.GetInterval(), 1000u);
    EXPECT_FALSE(timer.IsRunning()); // no handler yet
    timer.SetOnTimer(TNotifyEvent(&ticks, &Ticks::OnTimer));
    EXPECT_TRUE(timer.IsRunning());
    timer.SetInterval(0);
    EXPECT_FALSE(timer.IsRunning());
    timer.SetInterval(10);
    EXPECT_TRUE(timer.IsRunning());
    timer.SetEnabled(false);
    EXPECT_FALSE(timer.IsRunning());
}

TEST(Timer, FiresAndStopsWhenDisabled) {
    TTimer timer(nullptr);
    Ticks ticks;
    timer.SetInterval(10);
    timer.SetOnTimer(TNotifyEvent(&ticks, &Ticks::OnTimer));
    ASSERT_TRUE(wintest::PumpUntil([&] { return ticks.count >= 3; }));

    timer.SetEnabled(false);
    const int stopped = ticks.count;
    wintest::PumpFor(100);
    EXPECT_EQ(ticks.count, stopped);

    timer.SetEnabled(true);
    EXPECT_TRUE(wintest::PumpUntil([&] { return ticks.count > stopped; }));
}

TEST(Timer, AHandlerThatDisablesItsTimerRunsOnce) {
    TTimer timer(nullptr);
    timer.SetEnabled(false);
    timer.SetInterval(5);
    Ticks ticks;
    ticks.disableOnFirst = &timer;
    timer.SetOnTimer(TNotifyEvent(&ticks, &Ticks::OnTimer));
    timer.SetEnabled(true);
    ASSERT_TRUE(wintest::PumpUntil([&] { return ticks.count >= 1; }));
    wintest::PumpFor(60);
    EXPECT_EQ(ticks.count, 1);
}

TEST(Timer, ATimerGoesWithItsOwner) {
    const int timers = LiveHandleCount(HandleKind::Timer);
    const int windows = wintest::ThreadWindowCount();
    {
        std::unique_ptr<TForm> form(wintest::NewForm());
        auto* timer = new TTimer(form.get());
        Ticks ticks;
        timer->SetOnTimer(TNotifyEvent(&ticks, &Ticks::OnTimer));
        EXPECT_EQ(LiveHandleCount(HandleKind::Timer), timers + 1);
    }
    EXPECT_EQ(LiveHandleCount(HandleKind::Timer), timers);
    EXPECT_EQ(wintest::ThreadWindowCount(), windows);
}

namespace {

struct Clicks {
    std::vector<std::string> lines;
    void OnClick(TObject* sender) {
        lines.push_back(static_cast<TMenuItem*>(sender)->GetCaption());
    }
};

TMenuItem* AddItem(TComponent* owner, TMenuItem* parent, const std::string& caption,
                   Clicks* clicks) {
    auto* item = new TMenuItem(owner);
    item->SetCaption(caption);
    if (clicks != nullptr)
        item->SetOnClick(TNotifyEvent(clicks, &Clicks::OnClick));
    parent->Add(item);
    return item;
}

void PostKey(HWND window, WPARAM key) {
    PostMessageA(window, WM_KEYDOWN, key, 0);
    PostMessageA(window, WM_KEYUP, key, 0xC0000000);
}

} // namespace

TEST(Timer, ATimerAndAMenuThatNeverRunMakeNoWindow) {
    const int owned = LiveHandleCount(HandleKind::Window);
    // A top-level window first, so that the thread's input-method window exists already.
    UtilityWindow topLevel{TUtilityWndMethod()};
    const int threadWindows = wintest::ThreadWindowCount();
    {
        TTimer timer(nullptr);
        timer.SetEnabled(false);
        Ticks ticks;
        timer.SetOnTimer(TNotifyEvent(&ticks, &Ticks::OnTimer));
        TPopupMenu menu(nullptr);
        EXPECT_EQ(LiveHandleCount(HandleKind::Window), owned + 1);
        timer.SetEnabled(true);
        EXPECT_EQ(LiveHandleCount(HandleKind::Window), owned + 2);
        // Its window is message-only: no top-level window of the thread, none of the display.
        EXPECT_EQ(wintest::ThreadWindowCount(), threadWindows);
        EXPECT_NE(menu.GetWindowHandle(), nullptr);
        EXPECT_EQ(LiveHandleCount(HandleKind::Window), owned + 3);
    }
    EXPECT_EQ(LiveHandleCount(HandleKind::Window), owned + 1);
}

namespace {

// Starts its timer from the handler of a message another thread sends to its window, as a
// click on the notification-area icon does (the shell sends it).
struct StartedBySentMessage {
    static constexpr UINT kStart = WM_APP + 7;
    TTimer timer{nullptr};
    Ticks ticks;
    bool WndProc(TMessage& message) {
        if (message.Msg != kStart)
            return false;
        timer.SetInterval(10);
        timer.SetOnTimer(TNotifyEvent(&ticks, &Ticks::OnTimer));
        message.Result = timer.IsRunning() ? 1 : 0;
        return true;
    }
};

DWORD WINAPI SendStart(void* window) {
    return static_cast<DWORD>(
        SendMessageA(static_cast<HWND>(window), StartedBySentMessage::kStart, 0, 0));
}

} // namespace

TEST(Timer, ATimerFirstStartedByAMessageFromAnotherThreadRuns) {
    StartedBySentMessage started;
    started.timer.SetEnabled(true);
    UtilityWindow hidden(TUtilityWndMethod(&started, &StartedBySentMessage::WndProc));
    HANDLE sender = CreateThread(nullptr, 0, &SendStart, hidden.Get(), 0, nullptr);
    ASSERT_NE(sender, nullptr);
    DWORD answer = 0;
    ASSERT_TRUE(wintest::PumpUntil(
        [&] { return GetExitCodeThread(sender, &answer) && answer != STILL_ACTIVE; }));
    CloseHandle(sender);
    EXPECT_EQ(answer, 1u);
    EXPECT_TRUE(wintest::PumpUntil([&] { return started.ticks.count >= 2; }));
}

TEST(PopupMenu, TheChosenItemsClickArrivesFromTheMessageLoop) {
    std::unique_ptr<TForm> form(wintest::NewForm());
    auto* menu = new TPopupMenu(form.get());
    Clicks clicks;
    AddItem(form.get(), menu->GetItems(), "Run at system startup", &clicks);
    AddItem(form.get(), menu->GetItems(), "Exit", &clicks);

    // The keys wait in the queue; the menu's own loop takes them once it is open.
    PostKey(menu->GetWindowHandle(), VK_DOWN);
    PostKey(menu->GetWindowHandle(), VK_DOWN);
    PostKey(menu->GetWindowHandle(), VK_RETURN);
    menu->Popup(400, 400);
    EXPECT_TRUE(clicks.lines.empty());
    ASSERT_TRUE(wintest::PumpUntil([&] { return !clicks.lines.empty(); }));
    EXPECT_EQ(clicks.lines, (std::vector<std::string>{"Exit"}));

    // Escape closes it without a click.
    PostKey(menu->GetWindowHandle(), VK_ESCAPE);
    menu->Popup(400, 400);
    wintest::PumpFor(50);
    EXPECT_EQ(clicks.lines.size(), 1u);
}

namespace {

struct NullWatch {
    HWND window = nullptr;
    int nulls = 0;
    void OnMessage(MSG& msg, bool&) {
        if (msg.hwnd == window && msg.message == WM_NULL)
            ++nulls;
    }
};

// The foreground window while the menu's own loop runs, seen from its message filter.
HWND g_foregroundInMenu = nullptr;
LRESULT CALLBACK MenuFilter(int code, WPARAM wParam, LPARAM lParam) {
    if (code == MSGF_MENU && g_foregroundInMenu == nullptr)
        g_foregroundInMenu = GetForegroundWindow();
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

struct EscapeOnPopup {
    HWND window = nullptr;
    // Tracking starts right after OnPopup: the key waits for the menu's own loop.
    void OnPopup(TObject*) { PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0); }
};

} // namespace

// The notification-area menu rule, kept by Popup itself: its window is in the foreground
// while the menu is tracked and gets a message right after; a window of the program that
// had the foreground before gets it back.
TEST(PopupMenu, PopupBringsItsWindowToTheForegroundAndPostsAMessageAfterTracking) {
    std::unique_ptr<TForm> form(wintest::NewForm());
    form->Show();
    SetForegroundWindow(form->GetHandle());
    ASSERT_TRUE(wintest::PumpUntil([&] { return GetForegroundWindow() == form->GetHandle(); }));

    auto* menu = new TPopupMenu(form.get());
    AddItem(form.get(), menu->GetItems(), "Exit", nullptr);
    EscapeOnPopup escape{menu->GetWindowHandle()};
    menu->SetOnPopup(TNotifyEvent(&escape, &EscapeOnPopup::OnPopup));
    NullWatch watch{menu->GetWindowHandle()};
    const TMessageEvent savedHook = Application->GetOnMessage();
    Application->SetOnMessage(TMessageEvent(&watch, &NullWatch::OnMessage));
    g_foregroundInMenu = nullptr;
    HHOOK filter = SetWindowsHookExA(WH_MSGFILTER, &MenuFilter, nullptr, GetCurrentThreadId());
    ASSERT_NE(filter, nullptr);

    menu->Popup(400, 400);
    UnhookWindowsHookEx(filter);
    Application->ProcessMessages();
    Application->SetOnMessage(savedHook);

    EXPECT_EQ(g_foregroundInMenu, menu->GetWindowHandle());
    EXPECT_EQ(watch.nulls, 1);
    EXPECT_EQ(GetForegroundWindow(), form->GetHandle());
}

TEST(PopupMenu, ItemsBecomeSystemMenuEntries) {
    TPopupMenu menu(nullptr);
    TMenuItem* checked = AddItem(&menu, menu.GetItems(), "Run at system startup", nullptr);
    checked->SetChecked(true);
    AddItem(&menu, menu.GetItems(), "-", nullptr);
    TMenuItem* grey = AddItem(&menu, menu.GetItems(), "Grey", nullptr);
    grey->SetEnabled(false);
    AddItem(&menu, menu.GetItems(), "Hidden", nullptr)->SetVisible(false);
    TMenuItem* more = AddItem(&menu, menu.GetItems(), "More", nullptr);
    AddItem(&menu, more, "Inner", nullptr);

    OwnedMenu system(CreatePopupMenu());
    menu.GetItems()->AppendTo(system.Get());
    ASSERT_EQ(GetMenuItemCount(system.Get()), 4);
    EXPECT_NE(GetMenuState(system.Get(), checked->GetCommand(), MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_NE(GetMenuState(system.Get(), 1, MF_BYPOSITION) & MF_SEPARATOR, 0u);
    EXPECT_NE(GetMenuState(system.Get(), grey->GetCommand(), MF_BYCOMMAND) & MF_GRAYED, 0u);
    HMENU submenu = GetSubMenu(system.Get(), 3);
    ASSERT_NE(submenu, nullptr);
    EXPECT_EQ(GetMenuItemCount(submenu), 1);
    char text[64] = {};
    GetMenuStringA(system.Get(), 0, text, sizeof(text), MF_BYPOSITION);
    EXPECT_STREQ(text, "Run at system startup");
}

// Radio items show their check as a dot; the other items keep the check mark.
TEST(PopupMenu, RadioItemsAreTheSystemsRadioChecks) {
    TPopupMenu menu(nullptr);
    TMenuItem* first = AddItem(&menu, menu.GetItems(), "Surgent Phase Performance Mode", nullptr);
    TMenuItem* second = AddItem(&menu, menu.GetItems(), "Power Saving Mode", nullptr);
    TMenuItem* plain = AddItem(&menu, menu.GetItems(), "Run at system startup", nullptr);
    first->SetRadioItem(true);
    second->SetRadioItem(true);
    second->SetChecked(true);
    plain->SetChecked(true);

    OwnedMenu system(CreatePopupMenu());
    menu.GetItems()->AppendTo(system.Get());
    const auto type = [&](int position) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_STATE;
        EXPECT_TRUE(GetMenuItemInfoA(system.Get(), position, TRUE, &info));
        return info;
    };
    EXPECT_NE(type(0).fType & MFT_RADIOCHECK, 0u);
    EXPECT_EQ(type(0).fState & MFS_CHECKED, 0u);
    EXPECT_NE(type(1).fType & MFT_RADIOCHECK, 0u);
    EXPECT_NE(type(1).fState & MFS_CHECKED, 0u);
    EXPECT_EQ(type(2).fType & MFT_RADIOCHECK, 0u);
    EXPECT_NE(type(2).fState & MFS_CHECKED, 0u);
    char text[64] = {};
    GetMenuStringA(system.Get(), 1, text, sizeof(text), MF_BYPOSITION);
    EXPECT_STREQ(text, "Power Saving Mode");
}

TEST(PopupMenu, ItemsFreeTheirSubItemsAndRefuseToBeInsertedTwice) {
    auto menu = std::make_unique<TPopupMenu>(nullptr);
    TComponent owner(nullptr);
    TMenuItem* outer = AddItem(&owner, menu->GetItems(), "Outer", nullptr);
    TMenuItem* inner = AddItem(&owner, outer, "Inner", nullptr);
    const UINT innerCommand = inner->GetCommand();
    EXPECT_EQ(TMenuItem::FindByCommand(innerCommand), inner);
    EXPECT_THROW(menu->GetItems()->Add(inner), EInvalidOperation);
    EXPECT_THROW(inner->Add(outer), EInvalidOperation);
    EXPECT_EQ(owner.GetComponentCount(), 2);

    delete outer;
    EXPECT_EQ(menu->GetItems()->GetCount(), 0);
    EXPECT_EQ(owner.GetComponentCount(), 0);
    EXPECT_EQ(TMenuItem::FindByCommand(innerCommand), nullptr);
}

TEST(PopupMenu, ACommandForAnotherMenusOrAFreedItemIsIgnored) {
    TPopupMenu menu(nullptr);
    TPopupMenu other(nullptr);
    Clicks clicks;
    TMenuItem* mine = AddItem(&menu, menu.GetItems(), "Mine", &clicks);
    TMenuItem* theirs = AddItem(&other, other.GetItems(), "Theirs", &clicks);
    TMenuItem* gone = AddItem(&menu, menu.GetItems(), "Gone", &clicks);
    const UINT goneCommand = gone->GetCommand();
    delete gone;
    SendMessageA(menu.GetWindowHandle(), WM_COMMAND, theirs->GetCommand(), 0);
    SendMessageA(menu.GetWindowHandle(), WM_COMMAND, goneCommand, 0);
    SendMessageA(menu.GetWindowHandle(), WM_COMMAND, mine->GetCommand(), 0);
    EXPECT_EQ(clicks.lines, (std::vector<std::string>{"Mine"}));
}

namespace {

constexpr UINT kAnswered = WM_USER + 1;
constexpr UINT kFailing = WM_USER + 5;

struct Utility {
    std::vector<UINT> seen;
    bool WndProc(TMessage& message) {
        seen.push_back(message.Msg);
        if (message.Msg == kAnswered) {
            message.Result = 42;
            return true;
        }
        if (message.Msg == kFailing)
            throw Exception("Utility failure");
        return false;
    }
};

} // namespace

TEST(UtilityWindow, TheHandlerAnswersWhatItHandlesAndTheDefaultProcedureTheRest) {
    Utility utility;
    std::vector<std::string> boxes;
    auto previous = rtl::SetMessageBoxHandler([&](const rtl::MessageBoxRequest& request) {
        boxes.push_back(request.text);
        return IDOK;
    });
    const int owned = LiveHandleCount(HandleKind::Window);
    HWND window = nullptr;
    {
        UtilityWindow hidden(TUtilityWndMethod(&utility, &Utility::WndProc));
        window = hidden.Get();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(LiveHandleCount(HandleKind::Window), owned + 1);
        EXPECT_FALSE(IsWindowVisible(window));
        EXPECT_EQ(GetParent(window), nullptr); // top-level: broadcasts reach it
        utility.seen.clear();

        EXPECT_EQ(SendMessageA(window, kAnswered, 0, 0), 42);
        // Left alone, a log-off request gets the default answer: a hidden window never
        // refuses the end of the session by accident.
        const LRESULT agreed = DefWindowProcA(window, WM_QUERYENDSESSION, 0, 0);
        EXPECT_NE(agreed, 0);
        EXPECT_EQ(SendMessageA(window, WM_QUERYENDSESSION, 0, 0), agreed);
        // The default procedure really runs: it keeps the text it is given.
        SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("K.Velta"));
        EXPECT_EQ(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0), 7);
        SendMessageA(window, kFailing, 0, 0);
        EXPECT_EQ(utility.seen, (std::vector<UINT>{kAnswered, WM_QUERYENDSESSION, WM_SETTEXT,
                                                   WM_GETTEXTLENGTH, kFailing}));
    }
    rtl::SetMessageBoxHandler(previous);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Utility failure."}));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(LiveHandleCount(HandleKind::Window), owned);
}

TEST(UtilityWindow, AMessageOnlyWindowGetsWhatIsSentToItButNoBroadcast) {
    // A message of this test's own, broadcast to every top-level window of the desktop.
    const UINT broadcast = RegisterWindowMessageA("K.Velta utility window test broadcast");
    Utility topLevel;
    Utility messageOnly;
    UtilityWindow broadcasts(TUtilityWndMethod(&topLevel, &Utility::WndProc));
    UtilityWindow own(TUtilityWndMethod(&messageOnly, &Utility::WndProc), nullptr,
                      UtilityReach::OwnMessages);
    EXPECT_TRUE(wintest::IsThreadWindow(broadcasts.Get()));
    EXPECT_FALSE(wintest::IsThreadWindow(own.Get()));
    messageOnly.seen.clear();
    EXPECT_EQ(SendMessageA(own.Get(), kAnswered, 0, 0), 42);
    PostMessageA(HWND_BROADCAST, broadcast, 0, 0);
    PostMessageA(own.Get(), kAnswered, 0, 0);
    wintest::PumpFor(50);
    EXPECT_EQ(messageOnly.seen, (std::vector<UINT>{kAnswered, kAnswered}));
    EXPECT_NE(std::find(topLevel.seen.begin(), topLevel.seen.end(), broadcast),
              topLevel.seen.end());
}

TEST(UtilityWindow, ACloseRequestFromAnyoneLeavesTheWindowToItsOwner) {
    Utility utility;
    UtilityWindow hidden(TUtilityWndMethod(&utility, &Utility::WndProc));
    HWND window = hidden.Get();
    EXPECT_EQ(SendMessageA(window, WM_CLOSE, 0, 0), 0);
    PostMessageA(window, WM_CLOSE, 0, 0);
    wintest::PumpFor(50);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(hidden.Get(), window);
    EXPECT_EQ(SendMessageA(window, kAnswered, 0, 0), 42);
}
