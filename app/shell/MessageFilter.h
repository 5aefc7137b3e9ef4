#pragma once
// Messages that may reach the program's windows from processes of lower integrity (User
// Interface Privilege Isolation drops them otherwise). The program lets in the broadcast
// message and the wake-up a second copy sends, nothing else.
//
// ChangeWindowMessageFilter is looked up by name: systems before Vista lack it, and there
// nothing is filtered, so there is nothing to do.

#include <windows.h>

using ChangeWindowMessageFilterProc = BOOL(WINAPI*)(UINT message, DWORD flag);

constexpr DWORD kMessageFilterAdd = 1; // MSGFLT_ADD

// The system's function, looked up once, or null when the system lacks it.
ChangeWindowMessageFilterProc FindChangeWindowMessageFilter();

// Adds the message to the filter; true when that worked or there is no filter.
bool AllowMessageFromLowerIntegrity(UINT message);
// The same through the given function (null: no filter).
bool AllowMessageFromLowerIntegrity(UINT message, ChangeWindowMessageFilterProc change);
