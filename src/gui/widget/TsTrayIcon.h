#pragma once
// TsTrayIcon: the program's icon in the notification area as a component. It owns the
// shell's record of the icon (CsTrayIcon), a hidden window that receives the shell's
// notifications about it, and its own copy of the application's icon; it turns the
// notifications into events (always with a null sender), a popup menu and an optional
// restore of the application.
//
//   auto* tray = new TsTrayIcon(form, 1, WM_USER + 90);
//   tray->SetTip("K.Velta");
//   tray->SetVisible(true);
//   tray->SetPopupMenu(menu);                // not owned: it must outlive the icon
//   tray->SetPopupTrigger(6);                // the right button's release opens it
//   tray->SetOnClick(TNotifyEvent(this, &TController::OnTrayClick));
//
// When the shell's notification area is made anew (the shell restarted, or started after
// the program), the icon is added again if it was last asked to be shown.
//
// The keyboard reaches the icon too (the icon asks for the shell's version 3 after each
// add): Space or Enter on it (NIN_KEYSELECT) is a click, and the menu key or Shift+F10
// (WM_CONTEXTMENU) opens the popup menu at the icon with its first item selected; when
// that menu is cancelled, the keyboard focus goes back to the icon.

#include "gui/widget/CsTrayIcon.h"
#include "gui/widget/TrayTrigger.h"
#include "vcl/core/Component.h"
#include "vcl/win/Control.h"
#include "vcl/win/Icon.h"
#include "vcl/win/Menu.h"
#include "vcl/win/UtilityWindow.h"

#include <cstdint>
#include <memory>
#include <string>

namespace gs {

class TsTrayIcon : public vcl::TComponent {
public:
    // The shell's notifications about icon `id` arrive as `callbackMessage`. The icon is
    // not in the notification area until SetVisible(true).
    TsTrayIcon(vcl::TComponent* owner, UINT id, UINT callbackMessage);
    ~TsTrayIcon() override;

    const char* ClassName() const override { return "TsTrayIcon"; }

    void SetVisible(bool on) { m_icon.SetVisible(on); }
    // Whether the shell has the icon now.
    bool IsAdded() const { return m_icon.IsAdded(); }
    // Cut to 127 characters.
    void SetTip(const std::string& text);
    // 1 error, 2 information, 3 warning, 4 the icon itself, anything else none.
    void SetBalloonIcon(int kind) { m_icon.SetInfoFlags(BalloonInfoFlags(kind)); }

    // The picture in the notification area, a copy of the application's icon at first;
    // the shell follows every change.
    vcl::TIcon* GetIconImage() const { return m_iconImage.get(); }
    // Draws the icon at the small-icon size of the DPI the shell shows it at: that of the
    // main form's monitor (the system DPI without a main form window). Made at that size;
    // called again when the DPI changes, and when the shell restarts; a picture
    // of the right size stays.
    void ReloadIconForDpi();
    // The DPI the shell shows the icon at from now on (WM_DPICHANGED of the main form);
    // the icon is drawn for it at once.
    void SetIconDpi(int dpi);

    vcl::TPopupMenu* GetPopupMenu() const { return m_popupMenu; }
    void SetPopupMenu(vcl::TPopupMenu* menu) { m_popupMenu = menu; }
    std::uint8_t GetPopupTrigger() const { return m_popupTrigger; }
    void SetPopupTrigger(std::uint8_t code) { m_popupTrigger = code; }
    std::uint8_t GetRestoreTrigger() const { return m_restoreTrigger; }

    const vcl::TNotifyEvent& GetOnMinimize() const { return m_onMinimize; }
    void SetOnMinimize(const vcl::TNotifyEvent& handler) { m_onMinimize = handler; }
    const vcl::TNotifyEvent& GetOnRestore() const { return m_onRestore; }
    void SetOnRestore(const vcl::TNotifyEvent& handler) { m_onRestore = handler; }
    const vcl::TNotifyEvent& GetOnClick() const { return m_onClick; }
    void SetOnClick(const vcl::TNotifyEvent& handler) { m_onClick = handler; }
    const vcl::TNotifyEvent& GetOnDblClick() const { return m_onDblClick; }
    void SetOnDblClick(const vcl::TNotifyEvent& handler) { m_onDblClick = handler; }
    const vcl::TMouseMoveEvent& GetOnMouseMove() const { return m_onMouseMove; }
    void SetOnMouseMove(const vcl::TMouseMoveEvent& handler) { m_onMouseMove = handler; }
    const vcl::TMouseEvent& GetOnMouseUp() const { return m_onMouseUp; }
    void SetOnMouseUp(const vcl::TMouseEvent& handler) { m_onMouseUp = handler; }
    const vcl::TMouseEvent& GetOnMouseDown() const { return m_onMouseDown; }
    void SetOnMouseDown(const vcl::TMouseEvent& handler) { m_onMouseDown = handler; }

    // The hidden window the shell's notifications go to.
    HWND GetWindowHandle() const { return m_window->Get(); }

    // Minimises the application and hides its window, then OnMinimize.
    virtual void Minimize();
    // Restores the application and brings its window to the foreground, then OnRestore.
    virtual void Restore();
    // With a popup menu set: the main form's window comes to the foreground, then the
    // menu opens at the screen point. Without one nothing happens.
    virtual void PopupAt(int x, int y);
    virtual void ShowBalloon() { m_icon.UpdateIcon(true); }
    virtual void HideBalloon() { m_icon.UpdateIcon(false); }
    virtual void SetRestoreTrigger(std::uint8_t code) { m_restoreTrigger = code; }

protected:
    // Every message of the hidden window; true when it answered it, false to leave it to
    // the default window procedure.
    virtual bool WndProc(vcl::TMessage& message);

private:
    void IconChanged(vcl::TObject* sender);
    void MouseNotification(long long notification);
    void ContextMenuFromKeyboard();
    // Opens the popup menu unless there is none or it is open; whether an item was chosen.
    bool OpenMenu(int x, int y, bool fromKeyboard);

    // Set at the end of the constructor: the window's creation messages arrive while the
    // members below are still being made, and must not reach them.
    bool m_constructed = false;
    // Made first and destroyed first: no notification can reach a half-destroyed icon.
    std::unique_ptr<vcl::UtilityWindow> m_window;
    CsTrayIcon m_icon;
    std::unique_ptr<vcl::TIcon> m_iconImage;
    int m_iconSize = 0; // the size the picture was loaded for
    int m_dpi = 0;      // told by SetIconDpi; 0: the main form's
    vcl::TPopupMenu* m_popupMenu = nullptr;
    vcl::TNotifyEvent m_onMinimize;
    vcl::TNotifyEvent m_onRestore;
    vcl::TNotifyEvent m_onClick;
    vcl::TNotifyEvent m_onDblClick;
    vcl::TMouseMoveEvent m_onMouseMove;
    vcl::TMouseEvent m_onMouseUp;
    vcl::TMouseEvent m_onMouseDown;
    std::uint8_t m_restoreTrigger = kTriggerNone;
    std::uint8_t m_popupTrigger = kTriggerNone;
    // The shell's broadcast that its notification area was made anew.
    UINT m_taskbarCreated = 0;
    long long m_lastNotification = 0;
    bool m_menuOpen = false;
};

} // namespace gs
