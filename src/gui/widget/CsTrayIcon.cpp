#include "gui/widget/CsTrayIcon.h"

#include <cstring>

namespace gs {

namespace {

// Copies at most size - 1 characters and terminates; a missing source gives an empty
// text. The rest of the field is cleared, so no part of an earlier, longer text goes to
// the shell with the record.
template <std::size_t Size> void CopyText(char (&destination)[Size], const char* source) {
    std::size_t length = 0;
    if (source != nullptr) {
        while (length < Size - 1 && source[length] != '\0')
            ++length;
        std::memcpy(destination, source, length);
    }
    std::memset(destination + length, 0, Size - length);
}

} // namespace

CsTrayIcon::CsTrayIcon(HWND window, UINT id, UINT callbackMessage) {
    std::memset(&m_data, 0, sizeof(m_data));
    m_data.cbSize = kRecordSize;
    m_data.hWnd = window;
    m_data.uID = id;
    m_data.uCallbackMessage = callbackMessage;
    // The shell takes the version only for an icon it has: it is asked after each add.
    m_data.uVersion = NOTIFYICON_VERSION;
}

CsTrayIcon::~CsTrayIcon() {
    if (m_added)
        DeleteIcon();
}

void CsTrayIcon::SetVisible(bool on) {
    if (on == m_added)
        return;
    if (on)
        AddIcon();
    else
        DeleteIcon();
}

void CsTrayIcon::BuildFlags(bool withBalloon) {
    UINT flags = NIF_MESSAGE;
    if (m_data.hIcon != nullptr)
        flags |= NIF_ICON;
    if (m_data.szTip[0] != '\0')
        flags |= NIF_TIP;
    if (withBalloon) {
        flags |= NIF_INFO;
        CopyText(m_data.szInfo, m_balloonText.c_str());
    } else {
        CopyText(m_data.szInfo, nullptr);
    }
    m_data.uFlags = flags;
}

bool CsTrayIcon::TryAdd() {
    BuildFlags(false);
    // The shell may not be ready yet (early in a session): a few quick retries.
    for (int attempt = 0; attempt < kAddAttempts; ++attempt) {
        if (ShellNotifyIcon(NIM_ADD, &m_data) == TRUE) {
            // A new icon is of the oldest kind, which hears nothing from the keyboard.
            ShellNotifyIcon(NIM_SETVERSION, &m_data);
            return true;
        }
    }
    return false;
}

void CsTrayIcon::AddIcon() {
    m_wanted = true;
    m_added = TryAdd();
}

void CsTrayIcon::DeleteIcon() {
    m_wanted = false;
    BuildFlags(false);
    if (ShellNotifyIcon(NIM_DELETE, &m_data) != FALSE)
        m_added = false;
}

void CsTrayIcon::UpdateIcon(bool withBalloon) {
    if (!m_added)
        return;
    BuildFlags(withBalloon);
    ShellNotifyIcon(NIM_MODIFY, &m_data);
}

void CsTrayIcon::SetShellVersion(bool on) {
    m_data.uVersion = on ? NOTIFYICON_VERSION : 0;
    if (!m_added)
        return;
    ShellNotifyIcon(NIM_SETVERSION, &m_data);
    BuildFlags(false);
    ShellNotifyIcon(NIM_MODIFY, &m_data);
}

bool CsTrayIcon::SetFocus() {
    if (!m_added)
        return false;
    return ShellNotifyIcon(NIM_SETFOCUS, &m_data) != FALSE;
}

bool CsTrayIcon::GetIconRect(RECT& rect) const {
    if (!m_added)
        return false;
    return ShellNotifyIconRect(m_data.hWnd, m_data.uID, rect);
}

void CsTrayIcon::ShellRestarted() {
    if (!m_wanted)
        return;
    const bool wasAdded = m_added;
    m_added = TryAdd();
    // The same message also arrives while the shell still shows the icon (any program may
    // broadcast it), and such a shell refuses a second add. Asking it to update the icon
    // tells which case this is: an icon it still has stays ours to remove.
    if (!m_added && wasAdded)
        m_added = ShellNotifyIcon(NIM_MODIFY, &m_data) != FALSE;
}

void CsTrayIcon::SetTip(const char* text) {
    CopyText(m_data.szTip, text);
}

HICON CsTrayIcon::SetIconHandle(HICON icon) {
    HICON previous = m_data.hIcon;
    m_data.hIcon = icon;
    return previous;
}

} // namespace gs
