#pragma once
// The one door from the program to the shell's notification area. The tray icon makes
// every shell call through ShellNotifyIcon, which is Shell_NotifyIconA unless a stand-in
// has been installed, and asks where its icon is through ShellNotifyIconRect: tests put one there
// to see each record byte by byte, or to play a shell that refuses, forgets or restarts.

#include <windows.h>
// After <windows.h>: the lean build leaves the shell's declarations out of it.
#include <shellapi.h>

#include <functional>

namespace gs {

using ShellNotifyIconFunction = std::function<BOOL(DWORD message, NOTIFYICONDATAA* data)>;
using ShellNotifyIconRectFunction = std::function<bool(HWND window, UINT id, RECT& rect)>;

// Calls the shell (or the installed stand-in) and returns its answer.
BOOL ShellNotifyIcon(DWORD message, NOTIFYICONDATAA* data);

// Installs a stand-in for every following call; an empty one restores the shell.
// Returns the one it replaced.
ShellNotifyIconFunction SetShellNotifyIconFunction(ShellNotifyIconFunction function);

// Where the shell shows the icon (window, id), through Shell_NotifyIconGetRect where the
// system has it, or the installed stand-in. False when the shell does not tell.
bool ShellNotifyIconRect(HWND window, UINT id, RECT& rect);
ShellNotifyIconRectFunction SetShellNotifyIconRectFunction(ShellNotifyIconRectFunction function);

} // namespace gs
