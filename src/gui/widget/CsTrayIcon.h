#pragma once
// CsTrayIcon: one icon in the shell's notification area, as the shell's record of it and
// the knowledge whether the shell has it now. Every shell call goes through
// ShellNotifyIcon and rebuilds the record's flags first.
//
//   CsTrayIcon icon(window, 1, WM_USER + 90);   // a record of version 3
//   icon.SetTip("K.Velta");                    // not added yet: only the record changes
//   icon.SetIconHandle(picture);               // borrowed: the caller keeps it alive
//   icon.SetVisible(true);                     // NIM_ADD, up to three attempts, then
//                                              // NIM_SETVERSION: the shell now sends
//                                              // the keyboard's notifications too
//   ...                                        // destruction removes it while added

#include "gui/widget/ShellNotifyIcon.h"

#include <cstddef>
#include <string>

namespace gs {

class CsTrayIcon {
public:
    // The record as the shell of version 5 knows it: everything before guidItem.
    static constexpr DWORD kRecordSize = offsetof(NOTIFYICONDATAA, guidItem);
#ifdef _WIN64
    static_assert(kRecordSize == 504, "the version 5 record of the 64-bit shell");
#else
    static_assert(kRecordSize == 488, "the version 5 record of the 32-bit shell");
#endif
    // Longest texts the record holds, without their terminators.
    static constexpr std::size_t kMaxTip = sizeof(NOTIFYICONDATAA::szTip) - 1;
    static constexpr std::size_t kMaxBalloonText = sizeof(NOTIFYICONDATAA::szInfo) - 1;
    // Attempts at adding the icon before giving up (the shell may still be starting).
    static constexpr int kAddAttempts = 3;

    // The shell's notifications for this icon go to the window as the callback message.
    CsTrayIcon(HWND window, UINT id, UINT callbackMessage);
    ~CsTrayIcon();
    CsTrayIcon(const CsTrayIcon&) = delete;
    CsTrayIcon& operator=(const CsTrayIcon&) = delete;

    // Adds or removes the icon unless it already is where it is asked to be.
    void SetVisible(bool on);
    // Whether the shell has the icon now.
    bool IsAdded() const {
        return m_added;
    }

    void AddIcon();
    void DeleteIcon();
    // Sends the record to the shell, with or without the balloon, while the icon is added.
    void UpdateIcon(bool withBalloon);
    // The version the record asks for: 3 (on) or the oldest kind. The shell hears it now
    // while the icon is added, and after every later add.
    void SetShellVersion(bool on);
    // Gives the keyboard focus back to the icon in the notification area (after its menu
    // was cancelled). False when the icon is not added or the shell refused.
    bool SetFocus();
    // The icon's place on the screen, when the shell tells it.
    bool GetIconRect(RECT& rect) const;

    // The shell's notification area was made anew (the shell restarted, or it started
    // after the program): it knows no icon of ours. Adds the icon again, with its
    // version, when it was last asked to be shown.
    void ShellRestarted();

    // Cut to kMaxTip characters; null or empty shows no tip.
    void SetTip(const char* text);
    // Cut to kMaxBalloonText characters when the balloon is shown.
    void SetBalloonText(const std::string& text) {
        m_balloonText = text;
    }
    // The record borrows the icon. Returns the one it held before.
    HICON SetIconHandle(HICON icon);
    void SetInfoFlags(DWORD flags) {
        m_data.dwInfoFlags = flags;
    }
    HWND GetWindow() const {
        return m_data.hWnd;
    }
    UINT GetCallbackMessage() const {
        return m_data.uCallbackMessage;
    }

private:
    void BuildFlags(bool withBalloon);
    bool TryAdd();

    NOTIFYICONDATAA m_data;
    std::string m_balloonText;
    bool m_added = false;
    // The last SetVisible asked for the icon, whether or not the shell took it.
    bool m_wanted = false;
};

} // namespace gs
