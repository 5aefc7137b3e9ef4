// The tray icon against Wine's own notification area: the icon really comes and goes,
// the shell's notifications at the hidden window become events in order, the right
// button's release opens the menu, and the icon comes back when the shell forgets it.

#include "FakeShell.h"

#include "vclwin/WinSupport.h"

#include "gui/widget/TsTrayIcon.h"
#include "vcl/win/Application.h"
#include "vcl/win/Form.h"
#include "vcl/win/Menu.h"
#include "vcl/win/Timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace gs;
using namespace vcl;

namespace {

constexpr UINT kId = 1;
constexpr UINT kCallback = WM_USER + 90;

// Wine shows its own notification area when the display has none: one top-level window,
// each icon a child window of it.
int IconsInTheNotificationArea() {
    HWND tray = FindWindowA("__winex11_standalone_tray", nullptr);
    int count = 0;
    for (HWND child = tray != nullptr ? GetWindow(tray, GW_CHILD) : nullptr; child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT))
        ++count;
    return count;
}

HWND VisibleMenuWindow() {
    HWND menu = FindWindowA("#32768", nullptr);
    return menu != nullptr && IsWindowVisible(menu) ? menu : nullptr;
}

// Puts the cursor at a point and waits until the system reports it there.
void MoveCursor(int x, int y) {
    SetCursorPos(x, y);
    ASSERT_TRUE(wintest::PumpUntil([&] {
        POINT point = {};
        GetCursorPos(&point);
        return point.x == x && point.y == y;
    }));
}

std::string ShiftText(TShiftState shift) {
    std::string text;
    for (const auto& [flag, name] :
         std::vector<std::pair<TShiftStateFlag, const char*>>{{ssShift, "shift"},
                                                              {ssAlt, "alt"},
                                                              {ssCtrl, "ctrl"},
                                                              {ssLeft, "left"},
                                                              {ssRight, "right"},
                                                              {ssMiddle, "middle"},
                                                              {ssDouble, "double"}}) {
        if (shift.Contains(flag))
            text += text.empty() ? name : std::string("+") + name;
    }
    return "[" + text + "]";
}

std::string ButtonText(TMouseButton button) {
    return button == mbLeft ? "left" : button == mbRight ? "right" : "middle";
}

std::string SenderText(TObject* sender) {
    return sender == nullptr ? "null" : "sender";
}

// Every event as one line: what, the button and shift state, where, and who sent it.
struct EventLog {
    std::vector<std::string> lines;

    void Click(TObject* s) { lines.push_back("click by " + SenderText(s)); }
    void DblClick(TObject* s) { lines.push_back("dblclick by " + SenderText(s)); }
    void Minimized(TObject* s) { lines.push_back("minimized by " + SenderText(s)); }
    void Restored(TObject* s) { lines.push_back("restored by " + SenderText(s)); }
    void Move(TObject* s, TShiftState shift, int x, int y) {
        lines.push_back("move " + ShiftText(shift) + " " + Where(x, y) + " by " + SenderText(s));
    }
    void Down(TObject* s, TMouseButton b, TShiftState shift, int x, int y) {
        lines.push_back("down " + ButtonText(b) + " " + ShiftText(shift) + " " + Where(x, y) +
                        " by " + SenderText(s));
    }
    void Up(TObject* s, TMouseButton b, TShiftState shift, int x, int y) {
        lines.push_back("up " + ButtonText(b) + " " + ShiftText(shift) + " " + Where(x, y) +
                        " by " + SenderText(s));
    }
    void ItemClick(TObject* s) {
        lines.push_back("item " + static_cast<TMenuItem*>(s)->GetCaption());
    }

    static std::string Where(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

    void Connect(TsTrayIcon& tray) {
        tray.SetOnClick(TNotifyEvent(this, &EventLog::Click));
        tray.SetOnDblClick(TNotifyEvent(this, &EventLog::DblClick));
        tray.SetOnMinimize(TNotifyEvent(this, &EventLog::Minimized));
        tray.SetOnRestore(TNotifyEvent(this, &EventLog::Restored));
        tray.SetOnMouseMove(TMouseMoveEvent(this, &EventLog::Move));
        tray.SetOnMouseDown(TMouseEvent(this, &EventLog::Down));
        tray.SetOnMouseUp(TMouseEvent(this, &EventLog::Up));
    }
};

// The program's main form, made once for the whole test program as the program makes it.
TForm* MainForm() {
    static TForm* form = nullptr;
    if (form == nullptr) {
        Application->CreateForm(form);
        form->SetBorderStyle(bsNone);
        form->SetBounds(300, 300, 200, 150);
    }
    return form;
}

void Notify(HWND window, LPARAM notification) {
    PostMessageA(window, kCallback, kId, notification);
}

} // namespace

TEST(TrayShell, TheIconComesAndGoesAndNothingIsLeftBehind) {
    const int icons = IconsInTheNotificationArea();
    // The application's icon is made on first use and kept for good.
    vcl::Application->GetIcon();
    const wintest::HandleSnapshot before = wintest::HandleSnapshot::Take();
    {
        traytest::ShellListener shell;
        TsTrayIcon tray(nullptr, kId, kCallback);
        tray.SetTip("K.Velta");
        tray.SetVisible(true);
        ASSERT_TRUE(tray.IsAdded());
        // One add, then the version, and the shell said yes to both: it holds the icon
        // as one of version 3.
        ASSERT_EQ(shell.calls.size(), 2u);
        EXPECT_EQ(shell.calls[0].message, static_cast<DWORD>(NIM_ADD));
        EXPECT_EQ(shell.calls[0].result, TRUE);
        EXPECT_EQ(shell.calls[1].message, static_cast<DWORD>(NIM_SETVERSION));
        EXPECT_EQ(shell.calls[1].result, TRUE);
        EXPECT_TRUE(wintest::PumpUntil([&] { return IconsInTheNotificationArea() == icons + 1; }));
    }
    EXPECT_TRUE(wintest::PumpUntil([&] { return IconsInTheNotificationArea() == icons; }));
    const wintest::HandleSnapshot after = wintest::HandleSnapshot::Take();
    EXPECT_EQ(after.windows, before.windows);
    EXPECT_EQ(after.owned, before.owned);
}

TEST(TrayShell, NotificationsBecomeEventsInOrderWithANullSender) {
    TsTrayIcon tray(nullptr, kId, kCallback);
    tray.SetTip("K.Velta");
    tray.SetVisible(true);
    ASSERT_TRUE(tray.IsAdded());
    EventLog log;
    log.Connect(tray);
    MoveCursor(640, 500);

    const HWND window = tray.GetWindowHandle();
    for (LPARAM notification :
         {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP,
          WM_RBUTTONDOWN, WM_RBUTTONUP, WM_CONTEXTMENU, WM_MBUTTONDOWN, WM_MBUTTONUP})
        Notify(window, notification);
    const std::vector<std::string> expected = {
        "move [] 640,500 by null",
        "down left [left] 640,500 by null",
        "up left [left] 640,500 by null",
        "click by null",
        "dblclick by null",
        "up left [left] 640,500 by null",
        "click by null",
        "down right [right] 640,500 by null",
        "up right [right] 640,500 by null",
    };
    ASSERT_TRUE(wintest::PumpUntil([&] { return log.lines.size() >= expected.size(); }));
    wintest::PumpFor(50);
    EXPECT_EQ(log.lines, expected);
}

TEST(TrayShell, OnlyTheShellsNotificationCarriesAMouseAction) {
    TsTrayIcon tray(nullptr, kId, kCallback);
    TPopupMenu menu(nullptr);
    tray.SetPopupMenu(&menu);
    EventLog log;
    log.Connect(tray);
    tray.SetRestoreTrigger(4);
    tray.SetPopupTrigger(6);
    const HWND window = tray.GetWindowHandle();

    // Log-off and shut-down are agreed to, whatever the second parameter holds.
    EXPECT_EQ(SendMessageA(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), 1);
    EXPECT_EQ(SendMessageA(window, WM_QUERYENDSESSION, 0, WM_RBUTTONUP), 1);
    // Broadcasts and other messages whose parameter looks like a click are no click.
    SendMessageA(window, WM_ACTIVATEAPP, TRUE, WM_LBUTTONUP);
    SendMessageA(window, WM_DISPLAYCHANGE, 32, WM_RBUTTONUP);
    SendMessageA(window, kCallback + 1, kId, WM_LBUTTONUP);
    wintest::PumpFor(50);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(VisibleMenuWindow(), nullptr);
}

namespace {

// A tray icon whose two automatic actions only say that they happened.
class WatchedTray : public TsTrayIcon {
public:
    explicit WatchedTray(EventLog* log) : TsTrayIcon(nullptr, kId, kCallback), m_log(log) {}
    void Restore() override { m_log->lines.push_back("restore"); }
    void PopupAt(int x, int y) override {
        m_log->lines.push_back("popup at " + EventLog::Where(x, y));
    }

private:
    EventLog* m_log;
};

} // namespace

TEST(TrayShell, TriggersRestoreAndOpenTheMenuBeforeTheEvents) {
    EventLog log;
    WatchedTray tray(&log);
    log.Connect(tray);
    MoveCursor(700, 520);
    const HWND window = tray.GetWindowHandle();

    // A middle release: trigger code 3 only, for either action.
    for (int code = 0; code <= 9; ++code) {
        const auto trigger = static_cast<std::uint8_t>(code);
        tray.SetRestoreTrigger(trigger);
        tray.SetPopupTrigger(kTriggerNone);
        log.lines.clear();
        SendMessageA(window, kCallback, kId, WM_MBUTTONUP);
        EXPECT_EQ(log.lines,
                  code == 3 ? std::vector<std::string>{"restore"} : std::vector<std::string>{})
            << "restore trigger " << code;

        tray.SetRestoreTrigger(kTriggerNone);
        tray.SetPopupTrigger(trigger);
        log.lines.clear();
        SendMessageA(window, kCallback, kId, WM_MBUTTONUP);
        EXPECT_EQ(log.lines, code == 3 ? std::vector<std::string>{"popup at 700,520"}
                                       : std::vector<std::string>{})
            << "popup trigger " << code;
    }

    // Both actions on one release: restore, then the menu, then the events.
    tray.SetRestoreTrigger(4);
    tray.SetPopupTrigger(3);
    log.lines.clear();
    SendMessageA(window, kCallback, kId, WM_LBUTTONUP);
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"restore", "popup at 700,520",
                                        "up left [left] 700,520 by null", "click by null"}));
}

namespace {

// A popup menu that notes where it was opened, which window was in front then, whether
// its menu window appeared, and chooses its second item once it did.
class WatchedMenu : public TPopupMenu {
public:
    explicit WatchedMenu(TComponent* owner, EventLog* log)
        : TPopupMenu(owner), m_log(log), m_watch(nullptr) {
        m_watch.SetEnabled(false);
        m_watch.SetInterval(10);
        m_watch.SetOnTimer(TNotifyEvent(this, &WatchedMenu::Watch));
    }

    void Popup(int x, int y) override {
        const bool mainInFront = GetForegroundWindow() == MainForm()->HandleOrNull();
        m_log->lines.push_back("popup at " + EventLog::Where(x, y) +
                               (mainInFront ? " over the main form" : " elsewhere"));
        m_watch.SetEnabled(true);
        TPopupMenu::Popup(x, y);
        m_watch.SetEnabled(false);
        m_log->lines.push_back("closed");
    }

private:
    // Runs inside the menu's own message loop.
    void Watch(TObject*) {
        if (VisibleMenuWindow() == nullptr)
            return;
        m_watch.SetEnabled(false);
        m_log->lines.push_back("menu window");
        for (WPARAM key : {VK_DOWN, VK_DOWN, VK_RETURN}) {
            PostMessageA(GetWindowHandle(), WM_KEYDOWN, key, 0);
            PostMessageA(GetWindowHandle(), WM_KEYUP, key, 0xC0000000);
        }
    }

    EventLog* m_log;
    TTimer m_watch;
};

// The program's two items; each click is logged.
void AddItems(TPopupMenu* menu, EventLog* log) {
    for (const char* caption : {"Run at system startup", "Exit"}) {
        auto* item = new TMenuItem(menu->GetOwner());
        item->SetCaption(caption);
        item->SetOnClick(TNotifyEvent(log, &EventLog::ItemClick));
        menu->GetItems()->Add(item);
    }
}

} // namespace

TEST(TrayShell, TheRightButtonsReleaseOpensTheMenuOverTheMainForm) {
    TForm* mainForm = MainForm();
    mainForm->SetVisible(true);
    EventLog log;
    // Both belong to the main form, as in the program; the test frees them when it ends
    // (the icon first: it holds on to the menu).
    auto menu = std::make_unique<WatchedMenu>(mainForm, &log);
    AddItems(menu.get(), &log);
    auto tray = std::make_unique<TsTrayIcon>(mainForm, kId, kCallback);
    tray->SetTip("K.Velta");
    tray->SetVisible(true);
    ASSERT_TRUE(tray->IsAdded());
    tray->SetPopupMenu(menu.get());
    tray->SetPopupTrigger(6);
    log.Connect(*tray);
    // Something else in front: the icon must bring the main form forward itself.
    auto other = std::make_unique<TForm>(nullptr);
    other->SetBorderStyle(bsNone);
    other->SetBounds(600, 300, 200, 150);
    other->SetVisible(true);
    SetForegroundWindow(other->GetHandle());
    MoveCursor(420, 380);

    Notify(tray->GetWindowHandle(), WM_RBUTTONUP);
    ASSERT_TRUE(wintest::PumpUntil([&] { return log.lines.size() >= 5; }));
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "popup at 420,380 over the main form", "menu window", "closed",
                             "up right [right] 420,380 by null", "item Exit"}));
    EXPECT_EQ(VisibleMenuWindow(), nullptr);

    // Without a menu nothing opens, and the release is still reported.
    tray->SetPopupMenu(nullptr);
    log.lines.clear();
    Notify(tray->GetWindowHandle(), WM_RBUTTONUP);
    ASSERT_TRUE(wintest::PumpUntil([&] { return !log.lines.empty(); }));
    wintest::PumpFor(50);
    EXPECT_EQ(log.lines, std::vector<std::string>{"up right [right] 420,380 by null"});
    EXPECT_EQ(VisibleMenuWindow(), nullptr);

    mainForm->SetVisible(false);
}

namespace {

// Watches a menu from inside its own loop: notes where its window opened and whether its
// first item is selected, then presses the given keys in it.
class MenuWatch {
public:
    MenuWatch(TPopupMenu* menu, EventLog* log) : m_menu(menu), m_log(log), m_timer(nullptr) {
        m_timer.SetEnabled(false);
        m_timer.SetInterval(10);
        m_timer.SetOnTimer(TNotifyEvent(this, &MenuWatch::Watch));
        menu->SetOnPopup(TNotifyEvent(this, &MenuWatch::Opening));
    }

    std::vector<WPARAM> keys;
    int menus = 0;

private:
    void Opening(TObject*) {
        ++menus;
        m_ticks = 0;
        m_timer.SetEnabled(true);
    }

    void Watch(TObject*) {
        HWND window = VisibleMenuWindow();
        if (window == nullptr)
            return;
        const auto menu = reinterpret_cast<HMENU>(SendMessageA(window, MN_GETHMENU, 0, 0));
        const bool selected = (GetMenuState(menu, 0, MF_BYPOSITION) & MF_HILITE) != 0;
        // The menu's loop may not have taken its first key yet: a few ticks for it.
        if (!selected && ++m_ticks < 20)
            return;
        m_timer.SetEnabled(false);
        RECT r = {};
        GetWindowRect(window, &r);
        m_log->lines.push_back(
            "menu at " + EventLog::Where(r.left, r.top) +
            (selected ? " with the first item selected" : " with nothing selected"));
        for (WPARAM key : keys) {
            PostMessageA(m_menu->GetWindowHandle(), WM_KEYDOWN, key, 0);
            PostMessageA(m_menu->GetWindowHandle(), WM_KEYUP, key, 0xC0000000);
        }
    }

    TPopupMenu* m_menu;
    EventLog* m_log;
    TTimer m_timer;
    int m_ticks = 0;
};

// Where the shell says the icon is, for as long as it lives; no place when `known` is off.
struct IconPlace {
    RECT rect = {100, 60, 120, 80};
    bool known = true;
    gs::ShellNotifyIconRectFunction previous;

    IconPlace()
        : previous(gs::SetShellNotifyIconRectFunction([this](HWND, UINT id, RECT& r) {
              if (!known || id != kId)
                  return false;
              r = rect;
              return true;
          })) {}
    ~IconPlace() { gs::SetShellNotifyIconRectFunction(std::move(previous)); }
};

} // namespace

TEST(TrayShell, TheKeyboardChoosesTheIconAndOpensItsMenuAtTheIcon) {
    traytest::FakeShell shell;
    IconPlace place;
    TForm* mainForm = MainForm();
    EventLog log;
    auto menu = std::make_unique<TPopupMenu>(mainForm);
    AddItems(menu.get(), &log);
    MenuWatch watch(menu.get(), &log);
    auto tray = std::make_unique<TsTrayIcon>(mainForm, kId, kCallback);
    tray->SetVisible(true);
    ASSERT_TRUE(tray->IsAdded());
    tray->SetPopupMenu(menu.get());
    tray->SetPopupTrigger(6);
    log.Connect(*tray);
    MoveCursor(700, 520);
    const HWND window = tray->GetWindowHandle();

    // Space or Enter on the icon is a click; so is the shell's word for a click, unless it
    // follows the left button's release it stands for.
    for (LPARAM notification : {NIN_KEYSELECT, NIN_SELECT, WM_LBUTTONUP, NIN_SELECT})
        Notify(window, notification);
    const std::vector<std::string> clicks = {"click by null", "click by null",
                                             "up left [left] 700,520 by null", "click by null"};
    ASSERT_TRUE(wintest::PumpUntil([&] { return log.lines.size() >= clicks.size(); }));
    wintest::PumpFor(50);
    EXPECT_EQ(log.lines, clicks);

    struct Case {
        const char* what;
        POINT cursor;
        bool placeKnown;
        WPARAM key;
        std::vector<std::string> lines;
        std::vector<DWORD> shellCalls;
    };
    const Case cases[] = {
        {"cancelled: the focus goes back to the icon",
         {700, 520},
         true,
         VK_ESCAPE,
         {"menu at 110,70 with the first item selected"},
         {NIM_SETFOCUS}},
        {"chosen: the first item's click",
         {700, 520},
         true,
         VK_RETURN,
         {"menu at 110,70 with the first item selected", "item Run at system startup"},
         {}},
        {"the shell does not say where the icon is: at the cursor",
         {700, 520},
         false,
         VK_ESCAPE,
         {"menu at 700,520 with the first item selected"},
         {NIM_SETFOCUS}},
        {"the cursor rests on the icon: at the cursor",
         {104, 64},
         true,
         VK_ESCAPE,
         {"menu at 104,64 with the first item selected"},
         {NIM_SETFOCUS}},
    };
    for (const Case& c : cases) {
        MoveCursor(c.cursor.x, c.cursor.y);
        place.known = c.placeKnown;
        watch.keys = {c.key};
        watch.menus = 0;
        log.lines.clear();
        shell.calls.clear();
        Notify(window, WM_CONTEXTMENU);
        EXPECT_TRUE(wintest::PumpUntil([&] {
            return log.lines.size() >= c.lines.size() && VisibleMenuWindow() == nullptr;
        })) << c.what;
        wintest::PumpFor(50);
        EXPECT_EQ(log.lines, c.lines) << c.what;
        EXPECT_EQ(shell.Messages(), c.shellCalls) << c.what;
        EXPECT_EQ(watch.menus, 1) << c.what;
    }

    // A right click as the shell reports it: its release opens the menu, where the mouse
    // is and with nothing selected; the context-menu word after it opens nothing more.
    MoveCursor(700, 520);
    watch.keys = {VK_ESCAPE};
    watch.menus = 0;
    log.lines.clear();
    shell.calls.clear();
    Notify(window, WM_RBUTTONUP);
    Notify(window, WM_CONTEXTMENU);
    ASSERT_TRUE(wintest::PumpUntil([&] { return log.lines.size() >= 2; }));
    wintest::PumpFor(100);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"menu at 700,520 with nothing selected",
                                                   "up right [right] 700,520 by null"}));
    EXPECT_EQ(watch.menus, 1);
    EXPECT_TRUE(shell.calls.empty());
    MoveCursor(1000, 900);
}

TEST(TrayShell, MinimizeAndRestoreTakeTheApplicationWindowAlong) {
    TsTrayIcon tray(nullptr, kId, kCallback);
    EventLog log;
    log.Connect(tray);
    const HWND application = Application->GetHandle();

    tray.Minimize();
    EXPECT_FALSE(IsWindowVisible(application));
    tray.Restore();
    EXPECT_TRUE(IsWindowVisible(application));
    EXPECT_FALSE(IsIconic(application));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"minimized by sender", "restored by sender"}));
    ShowWindow(application, SW_HIDE);
}

TEST(TrayShell, TheIconComesBackWhenTheShellForgetsIt) {
    const int icons = IconsInTheNotificationArea();
    const UINT taskbarCreated = RegisterWindowMessageA("TaskbarCreated");
    ASSERT_NE(taskbarCreated, 0u);
    {
        TsTrayIcon tray(nullptr, kId, kCallback);
        tray.SetTip("K.Velta");
        tray.SetVisible(true);
        ASSERT_TRUE(tray.IsAdded());
        ASSERT_TRUE(wintest::PumpUntil([&] { return IconsInTheNotificationArea() == icons + 1; }));

        // The shell loses the icon, as a restarted shell would have...
        NOTIFYICONDATAA gone = {};
        gone.cbSize = CsTrayIcon::kRecordSize;
        gone.hWnd = tray.GetWindowHandle();
        gone.uID = kId;
        ASSERT_TRUE(Shell_NotifyIconA(NIM_DELETE, &gone));
        ASSERT_TRUE(wintest::PumpUntil([&] { return IconsInTheNotificationArea() == icons; }));
        // ...and announces its new notification area to every top-level window.
        PostMessageA(HWND_BROADCAST, taskbarCreated, 0, 0);
        EXPECT_TRUE(wintest::PumpUntil([&] { return IconsInTheNotificationArea() == icons + 1; }));
        EXPECT_TRUE(tray.IsAdded());

        // The same announcement while the shell still shows the icon: one icon, still ours.
        traytest::ShellListener shell;
        SendMessageA(tray.GetWindowHandle(), taskbarCreated, 0, 0);
        EXPECT_EQ(shell.Messages(), (std::vector<DWORD>{NIM_ADD, NIM_ADD, NIM_ADD, NIM_MODIFY}));
        EXPECT_TRUE(tray.IsAdded());
        wintest::PumpFor(50);
        EXPECT_EQ(IconsInTheNotificationArea(), icons + 1);
    }
    // Destruction still removes it.
    EXPECT_TRUE(wintest::PumpUntil([&] { return IconsInTheNotificationArea() == icons; }));
}

namespace {

// Starts a program of the machine's own system on the test display: Wine runs a file that
// is no Windows program as the system's own, but gives no handle to wait on, so callers
// wait for what the program does.
bool StartOnTheDisplay(const char* program, const std::string& arguments) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    std::string line = std::string(program) + " " + arguments;
    // Named apart from the command line: a program name without an extension would get
    // ".exe" added.
    if (!CreateProcessA(program, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return false;
    if (process.hThread != nullptr)
        CloseHandle(process.hThread);
    if (process.hProcess != nullptr)
        CloseHandle(process.hProcess);
    return true;
}

constexpr char kXdotool[] = "Z:\\usr\\bin\\xdotool";

// The centre of the newest icon in Wine's notification area (the one furthest right).
bool NewestIconCentre(POINT& centre) {
    HWND tray = FindWindowA("__winex11_standalone_tray", nullptr);
    if (tray == nullptr)
        return false;
    RECT newest = {};
    bool found = false;
    for (HWND child = GetWindow(tray, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r = {};
        GetWindowRect(child, &r);
        if (!found || r.left > newest.left)
            newest = r;
        found = true;
    }
    centre = {(newest.left + newest.right) / 2, (newest.top + newest.bottom) / 2};
    return found;
}

// Moves the real pointer of the display and waits until the system reports it there.
void MovePointer(POINT to) {
    ASSERT_TRUE(StartOnTheDisplay(kXdotool, "mousemove " + std::to_string(to.x) + " " +
                                                std::to_string(to.y)));
    ASSERT_TRUE(wintest::PumpUntil([&] {
        POINT point = {};
        GetCursorPos(&point);
        return point.x == to.x && point.y == to.y;
    }));
}

std::vector<std::string> WithoutMoves(const std::vector<std::string>& lines) {
    std::vector<std::string> kept;
    for (const std::string& line : lines) {
        if (line.rfind("move ", 0) != 0)
            kept.push_back(line);
    }
    return kept;
}

} // namespace

namespace {

// The shell's notifications as they reach the icon's window (the shell sends them; a
// hook on the thread's window procedures sees them arrive).
std::vector<LPARAM> g_notifications;
HWND g_notified = nullptr;
LRESULT CALLBACK NoteNotification(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call->hwnd == g_notified && call->message == kCallback &&
        call->lParam != WM_MOUSEMOVE)
        g_notifications.push_back(call->lParam);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

TEST(TrayShell, RealClicksOnTheIconReachTheProgram) {
    TForm* mainForm = MainForm();
    EventLog log;
    // Both belong to the main form, as in the program; the test frees them when it ends
    // (the icon first: it holds on to the menu).
    auto menu = std::make_unique<WatchedMenu>(mainForm, &log);
    AddItems(menu.get(), &log);
    auto tray = std::make_unique<TsTrayIcon>(mainForm, kId, kCallback);
    tray->SetTip("K.Velta");
    tray->SetVisible(true);
    ASSERT_TRUE(tray->IsAdded());
    tray->SetPopupMenu(menu.get());
    tray->SetPopupTrigger(6);
    log.Connect(*tray);

    POINT icon = {};
    ASSERT_TRUE(NewestIconCentre(icon));
    MovePointer(icon);
    const std::string where = EventLog::Where(icon.x, icon.y);
    g_notifications.clear();
    g_notified = tray->GetWindowHandle();
    HHOOK hook =
        SetWindowsHookExA(WH_CALLWNDPROC, &NoteNotification, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);

    ASSERT_TRUE(StartOnTheDisplay(kXdotool, "click 1"));
    ASSERT_TRUE(wintest::PumpUntil([&] { return WithoutMoves(log.lines).size() >= 3; }));
    EXPECT_EQ(WithoutMoves(log.lines),
              (std::vector<std::string>{"down left [left] " + where + " by null",
                                        "up left [left] " + where + " by null", "click by null"}));

    // The right button: the menu opens at the pointer over the main form, and its chosen
    // item's click arrives.
    log.lines.clear();
    ASSERT_TRUE(StartOnTheDisplay(kXdotool, "click 3"));
    ASSERT_TRUE(wintest::PumpUntil(
        [&] {
            const auto lines = WithoutMoves(log.lines);
            return !lines.empty() && lines.back() == "item Exit";
        },
        30000));
    EXPECT_EQ(WithoutMoves(log.lines),
              (std::vector<std::string>{"down right [right] " + where + " by null",
                                        "popup at " + where + " over the main form", "menu window",
                                        "closed", "up right [right] " + where + " by null",
                                        "item Exit"}));
    UnhookWindowsHookEx(hook);
    // The shell holds the icon as one of version 3: each release is followed by its word
    // for it, which the icon leaves to the release.
    EXPECT_EQ(g_notifications, (std::vector<LPARAM>{WM_LBUTTONDOWN, WM_LBUTTONUP, NIN_SELECT,
                                                    WM_RBUTTONDOWN, WM_RBUTTONUP, WM_CONTEXTMENU}));

    // Away from the notification area for whatever comes next.
    MovePointer({1000, 900});
}
