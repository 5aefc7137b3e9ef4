#include "gui/widget/TsTrayIcon.h"

#include "rtl/Library.h"
#include "vcl/win/Application.h"
#include "vcl/win/Dpi.h"
#include "vcl/win/Form.h"

#include <utility>

namespace gs {

namespace {

static_assert(tray::kMouseMove == WM_MOUSEMOVE && tray::kLeftButtonDown == WM_LBUTTONDOWN &&
                  tray::kLeftButtonUp == WM_LBUTTONUP &&
                  tray::kLeftButtonDblClk == WM_LBUTTONDBLCLK &&
                  tray::kRightButtonDown == WM_RBUTTONDOWN &&
                  tray::kRightButtonUp == WM_RBUTTONUP &&
                  tray::kRightButtonDblClk == WM_RBUTTONDBLCLK &&
                  tray::kMiddleButtonDown == WM_MBUTTONDOWN &&
                  tray::kMiddleButtonUp == WM_MBUTTONUP && tray::kContextMenu == WM_CONTEXTMENU,
              "the shell's mouse notifications are the window messages of the same names");
static_assert(tray::kSelect == NIN_SELECT && tray::kKeySelect == NIN_KEYSELECT,
              "the shell's own notifications of an icon of version 3");
static_assert(BalloonInfoFlags(1) == NIIF_ERROR && BalloonInfoFlags(2) == NIIF_INFO &&
                  BalloonInfoFlags(3) == NIIF_WARNING && BalloonInfoFlags(4) == NIIF_USER &&
                  BalloonInfoFlags(0) == NIIF_NONE,
              "the shell's balloon icon flags");

using ChangeWindowMessageFilterExFunction = BOOL(WINAPI*)(HWND, UINT, DWORD, void*);
constexpr DWORD kMessageFilterAllow = 1; // MSGFLT_ALLOW

// A program that runs with more rights than the shell would not hear the shell's
// broadcast otherwise. Systems without the filter have nothing to let through.
void AcceptFromTheShell(HWND window, UINT message) {
    const auto allow = rtl::LookupSystemFunction<ChangeWindowMessageFilterExFunction>(
        "user32.dll", "ChangeWindowMessageFilterEx");
    if (allow != nullptr)
        allow(window, message, kMessageFilterAllow, nullptr);
}

POINT CursorPosition() {
    POINT point = {};
    GetCursorPos(&point);
    return point;
}

} // namespace

TsTrayIcon::TsTrayIcon(vcl::TComponent* owner, UINT id, UINT callbackMessage)
    : TComponent(owner), m_window(std::make_unique<vcl::UtilityWindow>(
                             vcl::TUtilityWndMethod(this, &TsTrayIcon::WndProc), this)),
      m_icon(m_window->Get(), id, callbackMessage), m_iconImage(std::make_unique<vcl::TIcon>()),
      m_taskbarCreated(RegisterWindowMessageA("TaskbarCreated")) {
    if (m_taskbarCreated != 0)
        AcceptFromTheShell(m_window->Get(), m_taskbarCreated);
    m_iconImage->SetOnChange(vcl::TNotifyEvent(this, &TsTrayIcon::IconChanged));
    ReloadIconForDpi();
    m_constructed = true;
}

TsTrayIcon::~TsTrayIcon() {
    // The window goes first, so no notification arrives while the rest goes; the shell
    // knows the icon by the window's handle and the id, which the record still holds for
    // the removal.
    m_window.reset();
    m_iconImage.reset();
    // The record only borrowed the picture, which is gone now.
    m_icon.SetIconHandle(nullptr);
}

void TsTrayIcon::SetTip(const std::string& text) {
    m_icon.SetTip(text.c_str());
    m_icon.UpdateIcon(false);
}

void TsTrayIcon::IconChanged(vcl::TObject*) {
    // The picture's old handle is gone once it changed: the record takes the new one.
    m_icon.SetIconHandle(m_iconImage->GetHandle());
    m_icon.UpdateIcon(false);
}

void TsTrayIcon::ReloadIconForDpi() {
    vcl::TForm* mainForm = vcl::Application->GetMainForm();
    const int dpi = m_dpi != 0            ? m_dpi
                    : mainForm != nullptr ? mainForm->GetDpi()
                                          : vcl::GetSystemDpi();
    const int size = vcl::GetSmallIconSize(dpi);
    // The same size keeps the same picture: the shell is told of nothing new.
    if (size == m_iconSize)
        return;
    m_iconSize = size;
    vcl::Application->LoadIconAtSize(*m_iconImage, size);
}

void TsTrayIcon::SetIconDpi(int dpi) {
    m_dpi = dpi;
    ReloadIconForDpi();
}

void TsTrayIcon::Minimize() {
    vcl::Application->Minimize();
    ShowWindow(vcl::Application->GetHandle(), SW_HIDE);
    vcl::Fire(m_onMinimize, this);
}

void TsTrayIcon::Restore() {
    vcl::Application->Restore();
    HWND application = vcl::Application->GetHandle();
    ShowWindow(application, SW_RESTORE);
    SetForegroundWindow(application);
    vcl::Fire(m_onRestore, this);
}

void TsTrayIcon::PopupAt(int x, int y) {
    OpenMenu(x, y, false);
}

bool TsTrayIcon::OpenMenu(int x, int y, bool fromKeyboard) {
    // The menu's own loop also delivers the shell's notifications: one menu at a time.
    if (m_popupMenu == nullptr || m_menuOpen)
        return false;
    // The menu closes when the user clicks elsewhere only if one of the program's windows
    // is in the foreground while it is open.
    vcl::TForm* mainForm = vcl::Application->GetMainForm();
    if (mainForm != nullptr && mainForm->HandleAllocated())
        SetForegroundWindow(mainForm->HandleOrNull());
    m_menuOpen = true;
    bool chosen = false;
    try {
        if (fromKeyboard)
            chosen = m_popupMenu->PopupFromKeyboard(x, y);
        else
            m_popupMenu->Popup(x, y);
    } catch (...) {
        m_menuOpen = false;
        throw;
    }
    m_menuOpen = false;
    return chosen;
}

void TsTrayIcon::ContextMenuFromKeyboard() {
    if (m_popupMenu == nullptr || m_menuOpen)
        return;
    // At the icon, unless the cursor rests on it (or the shell cannot say where it is).
    POINT point = CursorPosition();
    RECT icon = {};
    if (m_icon.GetIconRect(icon) && !PtInRect(&icon, point))
        point = {icon.left + (icon.right - icon.left) / 2, icon.top + (icon.bottom - icon.top) / 2};
    // Escape leaves the keyboard where it was: on the icon.
    if (!OpenMenu(point.x, point.y, true))
        m_icon.SetFocus();
}

bool TsTrayIcon::WndProc(vcl::TMessage& message) {
    if (!m_constructed)
        return false;
    if (message.Msg == WM_QUERYENDSESSION) {
        // Nothing here stands in the way of logging off or shutting down.
        message.Result = 1;
        return true;
    }
    if (message.Msg == m_taskbarCreated && m_taskbarCreated != 0) {
        // The DPI may have changed while the shell was away.
        ReloadIconForDpi();
        m_icon.ShellRestarted();
        return true;
    }
    // Only the shell's notification carries a mouse action: the window is top-level and
    // also hears broadcasts, whose parameters could look like one.
    if (message.Msg == m_icon.GetCallbackMessage()) {
        MouseNotification(static_cast<long long>(message.LParam));
        return true;
    }
    return false;
}

void TsTrayIcon::MouseNotification(long long notification) {
    // The shell reports one click twice to an icon of version 3: as the button's release,
    // then as the icon chosen (NIN_SELECT after WM_LBUTTONUP, WM_CONTEXTMENU after
    // WM_RBUTTONUP). The second word of a mouse action is left to the first.
    const long long previous = std::exchange(m_lastNotification, notification);
    if (MatchesTrigger(m_restoreTrigger, notification))
        Restore();
    if (MatchesTrigger(m_popupTrigger, notification)) {
        const POINT point = CursorPosition();
        PopupAt(point.x, point.y);
    }
    const POINT point = CursorPosition();
    switch (notification) {
    case tray::kMouseMove:
        vcl::Fire(m_onMouseMove, nullptr, vcl::TShiftState{}, point.x, point.y);
        break;
    case tray::kLeftButtonDown:
        vcl::Fire(m_onMouseDown, nullptr, vcl::mbLeft, vcl::TShiftState{vcl::ssLeft}, point.x,
                  point.y);
        break;
    case tray::kLeftButtonUp:
        vcl::Fire(m_onMouseUp, nullptr, vcl::mbLeft, vcl::TShiftState{vcl::ssLeft}, point.x,
                  point.y);
        vcl::Fire(m_onClick, nullptr);
        break;
    case tray::kLeftButtonDblClk:
        vcl::Fire(m_onDblClick, nullptr);
        break;
    case tray::kRightButtonDown:
        vcl::Fire(m_onMouseDown, nullptr, vcl::mbRight, vcl::TShiftState{vcl::ssRight}, point.x,
                  point.y);
        break;
    case tray::kRightButtonUp:
        vcl::Fire(m_onMouseUp, nullptr, vcl::mbRight, vcl::TShiftState{vcl::ssRight}, point.x,
                  point.y);
        break;
    case tray::kSelect:
        if (previous != tray::kLeftButtonUp)
            vcl::Fire(m_onClick, nullptr);
        break;
    case tray::kKeySelect:
        vcl::Fire(m_onClick, nullptr);
        break;
    case tray::kContextMenu:
        // After a right click, the popup trigger has had its say.
        if (previous != tray::kRightButtonUp)
            ContextMenuFromKeyboard();
        break;
    default:
        break;
    }
}

} // namespace gs
