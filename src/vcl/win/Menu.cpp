#include "vcl/win/Menu.h"

#include "vcl/core/Exceptions.h"
#include "vcl/win/Application.h"

#include <algorithm>
#include <map>

namespace vcl {

namespace {

std::map<UINT, TMenuItem*>& Commands() {
    return Application->GetRecords().menuCommands;
}

bool IsWindowOfThisThread(HWND window) {
    return window != nullptr && IsWindow(window) &&
           GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId();
}

// Command numbers fit the low word of WM_COMMAND's wParam: 1 to 0xFFFF, reused once free.
UINT NextCommand() {
    static UINT last = 0;
    const auto& commands = Commands();
    for (UINT tries = 0; tries < 0xFFFF; ++tries) {
        last = last % 0xFFFF + 1;
        if (commands.count(last) == 0)
            return last;
    }
    throw EOutOfMemory("Too many menu items");
}

} // namespace

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), m_command(NextCommand()) {
    Commands()[m_command] = this;
}

TMenuItem::~TMenuItem() {
    Commands().erase(m_command);
    if (m_parentItem != nullptr)
        m_parentItem->Remove(this);
    while (!m_items.empty())
        delete m_items.back();
}

TMenuItem* TMenuItem::FindByCommand(UINT command) {
    const auto& commands = Commands();
    auto it = commands.find(command);
    return it != commands.end() ? it->second : nullptr;
}

void TMenuItem::Add(TMenuItem* item) {
    Insert(GetCount(), item);
}

void TMenuItem::Insert(int index, TMenuItem* item) {
    if (item == nullptr || item == this)
        throw EInvalidOperation("Invalid menu item");
    if (item->m_parentItem != nullptr)
        throw EInvalidOperation("Menu inserted twice");
    for (TMenuItem* up = this; up != nullptr; up = up->m_parentItem) {
        if (up == item)
            throw EInvalidOperation("Menu inserted into itself");
    }
    index = std::clamp(index, 0, GetCount());
    m_items.insert(m_items.begin() + index, item);
    item->m_parentItem = this;
}

void TMenuItem::Remove(TMenuItem* item) {
    auto it = std::find(m_items.begin(), m_items.end(), item);
    if (it == m_items.end())
        return;
    m_items.erase(it);
    item->m_parentItem = nullptr;
}

void TMenuItem::Click() {
    Fire(m_onClick, this);
}

void TMenuItem::AppendTo(HMENU menu) const {
    for (const TMenuItem* item : m_items) {
        if (!item->m_visible)
            continue;
        if (item->m_caption == "-") {
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        UINT flags = MF_STRING;
        if (item->m_checked)
            flags |= MF_CHECKED;
        if (!item->m_enabled)
            flags |= MF_GRAYED;
        if (!item->m_items.empty()) {
            // A submenu belongs to the menu it is appended to and goes with it.
            HMENU submenu = CreatePopupMenu();
            item->AppendTo(submenu);
            AppendMenuA(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(submenu),
                        item->m_caption.c_str());
        } else {
            AppendMenuA(menu, flags, item->m_command, item->m_caption.c_str());
        }
        if (item->m_radioItem) {
            MENUITEMINFOA info = {};
            info.cbSize = sizeof(info);
            info.fMask = MIIM_FTYPE;
            if (GetMenuItemInfoA(menu, GetMenuItemCount(menu) - 1, TRUE, &info)) {
                info.fType |= MFT_RADIOCHECK;
                SetMenuItemInfoA(menu, GetMenuItemCount(menu) - 1, TRUE, &info);
            }
        }
    }
}

TPopupMenu::TPopupMenu(TComponent* owner)
    : TComponent(owner), m_items(std::make_unique<TMenuItem>(nullptr)) {}

TPopupMenu::~TPopupMenu() = default;

HWND TPopupMenu::GetWindowHandle() {
    if (!m_window)
        m_window =
            std::make_unique<UtilityWindow>(TUtilityWndMethod(this, &TPopupMenu::WndProc), this);
    return m_window->Get();
}

void TPopupMenu::Popup(int x, int y) {
    Track(x, y, false);
}

bool TPopupMenu::PopupFromKeyboard(int x, int y) {
    return Track(x, y, true);
}

bool TPopupMenu::Track(int x, int y, bool selectFirst) {
    Fire(m_onPopup, this);
    OwnedMenu menu(CreatePopupMenu());
    if (!menu)
        return false;
    m_items->AppendTo(menu.Get());
    HWND owner = GetWindowHandle();
    HWND previous = GetForegroundWindow();
    // The notification-area menu rule: a tracked menu whose window is not in the foreground
    // stays open when the user clicks elsewhere, and one whose window gets no message after
    // tracking may fail to open the next time.
    SetForegroundWindow(owner);
    // The menu's own loop takes the thread's keys, this one first: the first item lights
    // up as in a menu opened from the keyboard.
    if (selectFirst)
        PostMessageA(owner, WM_KEYDOWN, VK_DOWN, 0);
    const UINT command = static_cast<UINT>(TrackPopupMenu(
        menu.Get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
        x, y, 0, owner, nullptr));
    PostMessageA(owner, WM_NULL, 0, 0);
    // A menu opened over one of the program's own windows leaves it as active as it was.
    if (previous != owner && IsWindowOfThisThread(previous) && GetForegroundWindow() == owner)
        SetForegroundWindow(previous);
    if (command == 0)
        return false;
    PostMessageA(owner, WM_COMMAND, command, 0);
    return true;
}

bool TPopupMenu::WndProc(TMessage& message) {
    if (message.Msg != WM_COMMAND || message.LParam != 0)
        return false;
    TMenuItem* item = TMenuItem::FindByCommand(static_cast<UINT>(message.WParam));
    // Only this menu's own items, and only while they are in it.
    TMenuItem* root = item;
    while (root != nullptr && root->GetParent() != nullptr)
        root = root->GetParent();
    if (item != nullptr && root == m_items.get())
        item->Click();
    return true;
}

} // namespace vcl
