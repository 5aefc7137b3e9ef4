#pragma once
// TMenuItem and TPopupMenu: a popup menu opened at a screen point.
//
// Items form a tree under the menu's Items; an item frees the items under it when it is
// freed (and they leave their owners then). Popup builds the system menu from the tree,
// tracks it until it closes and then queues the chosen item's command: the item's Click
// (which toggles nothing by itself and fires OnClick) arrives from the message loop right
// after Popup returns. An item freed in between gets no click.
//
// Popup keeps the notification-area menu rule itself, so that a menu opened for a tray
// icon closes when the user clicks elsewhere: the window that owns the tracked menu comes
// to the foreground first and gets a message right after tracking. Callers need not (and
// should not) bring a window of their own to the foreground for it; a window of the
// program that had the foreground before gets it back.

#include "vcl/core/Component.h"
#include "vcl/win/Handles.h"
#include "vcl/win/UtilityWindow.h"

#include <memory>
#include <string>
#include <vector>

namespace vcl {

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;

    const char* ClassName() const override { return "TMenuItem"; }

    // "-" makes a separator.
    const std::string& GetCaption() const { return m_caption; }
    void SetCaption(const std::string& caption) { m_caption = caption; }
    bool GetChecked() const { return m_checked; }
    void SetChecked(bool checked) { m_checked = checked; }
    // A radio item shows its check as a dot: one of a choice.
    bool GetRadioItem() const { return m_radioItem; }
    void SetRadioItem(bool radioItem) { m_radioItem = radioItem; }
    bool GetEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool GetVisible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    const TNotifyEvent& GetOnClick() const { return m_onClick; }
    void SetOnClick(const TNotifyEvent& handler) { m_onClick = handler; }

    int GetCount() const { return static_cast<int>(m_items.size()); }
    TMenuItem* GetItem(int index) const { return m_items.at(index); }
    TMenuItem* GetParent() const { return m_parentItem; }
    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    void Remove(TMenuItem* item);

    // The command number the system menu reports for this item.
    UINT GetCommand() const { return m_command; }
    // The item with that command number, or null.
    static TMenuItem* FindByCommand(UINT command);

    virtual void Click();

    // Appends the visible items under this one to a system menu.
    void AppendTo(HMENU menu) const;

private:
    std::string m_caption;
    bool m_checked = false;
    bool m_radioItem = false;
    bool m_enabled = true;
    bool m_visible = true;
    TNotifyEvent m_onClick;
    std::vector<TMenuItem*> m_items;
    TMenuItem* m_parentItem = nullptr;
    UINT m_command = 0;
};

class TPopupMenu : public TComponent {
public:
    explicit TPopupMenu(TComponent* owner);
    ~TPopupMenu() override;

    const char* ClassName() const override { return "TPopupMenu"; }

    TMenuItem* GetItems() { return m_items.get(); }

    // Opens the menu at a screen point and returns when it closes; the chosen item's click
    // follows from the message loop.
    virtual void Popup(int x, int y);
    // The same for a menu the keyboard opened: its first item is selected at once. Whether
    // an item was chosen (false: the menu was cancelled).
    bool PopupFromKeyboard(int x, int y);

    // The hidden window that owns the tracked menu and receives its command, made the
    // first time it is needed (a menu nobody opens makes none).
    HWND GetWindowHandle();

    const TNotifyEvent& GetOnPopup() const { return m_onPopup; }
    void SetOnPopup(const TNotifyEvent& handler) { m_onPopup = handler; }

private:
    bool WndProc(TMessage& message);
    bool Track(int x, int y, bool selectFirst);

    std::unique_ptr<TMenuItem> m_items;
    std::unique_ptr<UtilityWindow> m_window;
    TNotifyEvent m_onPopup;
};

} // namespace vcl
