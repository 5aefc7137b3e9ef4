// Timers, popup menus and hidden utility windows.

#include "TestControls.h"
#include "WinSupport.h"

#include "rtl/MessageBox.h"
#include "vcl/win/Menu.h"
#include "vcl/win/Timer.h"
#include "vcl/win/UtilityWindow.h"

#include <gtest/gtest.h>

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

struct Utility {
    std::vector<UINT> seen;
    void WndProc(TMessage& message) {
        seen.push_back(message.Msg);
        if (message.Msg == WM_QUERYENDSESSION)
            message.Result = 1;
        if (message.Msg == WM_USER + 5)
            throw Exception("Utility failure");
    }
};

} // namespace

TEST(UtilityWindow, EveryMessageGoesToTheHandlerWhichDecidesTheAnswer) {
    Utility utility;
    std::vector<std::string> boxes;
    auto previous = rtl::SetMessageBoxHandler([&](const rtl::MessageBoxRequest& request) {
        boxes.push_back(request.text);
        return IDOK;
    });
    HWND window = AllocateHWnd(TWndMethod(&utility, &Utility::WndProc));
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(GetParent(window), nullptr); // top-level: broadcasts reach it
    EXPECT_EQ(SendMessageA(window, WM_QUERYENDSESSION, 0, 0), 1);
    // No default processing: the text of the window is not even reported.
    EXPECT_EQ(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0), 0);
    SendMessageA(window, WM_USER + 5, 0, 0);
    rtl::SetMessageBoxHandler(previous);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Utility failure."}));
    EXPECT_EQ(utility.seen, (std::vector<UINT>{WM_QUERYENDSESSION, WM_GETTEXTLENGTH, WM_USER + 5}));

    DeallocateHWnd(window);
    EXPECT_FALSE(IsWindow(window));
    DeallocateHWnd(window); // twice is harmless

    // A window that was not made here is left alone.
    std::unique_ptr<TForm> form(wintest::NewForm());
    DeallocateHWnd(form->GetHandle());
    EXPECT_TRUE(IsWindow(form->GetHandle()));
}
