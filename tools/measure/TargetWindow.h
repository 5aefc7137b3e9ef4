#pragma once
// The windows of a measured program, found from outside by its process, and the ways
// the rig hides and shows its main window.
//
// A window command is one of
//   showwindow                    ShowWindow(main, SW_HIDE or SW_SHOW) from outside: any
//                                 program obeys it, but the program is not told why
//   post:main:MSG:WPARAM:LPARAM   PostMessage to the main window
//   post:app:MSG:WPARAM:LPARAM    PostMessage to the application's hidden window
//   click:X,Y                     a real left click (SendInput) at X,Y of the main
//                                 window's client area, e.g. on a close button
// The numbers are decimal or 0x hex, e.g. K.Velta's own ways:
//   show  post:main:0x402:0x55:0      WM_USER+2 tagged 0x55
//   hide  post:app:0x112:0xF060:0     WM_SYSCOMMAND SC_CLOSE to the application window
// A command is posted, not sent: the program's application hook sees only the messages
// it takes from its queue.

#include <windows.h>

#include <string>

namespace measure {

struct WindowQuery {
    std::string className; // empty: any class
    std::string title;     // empty: any title
};

// "CLASS" or "CLASS:TITLE".
WindowQuery ParseWindowQuery(const std::string& text);

// A top-level window of the process that matches, or null. With visibleOnly, hidden
// windows do not match.
HWND FindProcessWindow(DWORD processId, const WindowQuery& query, bool visibleOnly);

struct WindowCommand {
    enum class Kind { ShowWindow, Post, Click } kind = Kind::ShowWindow;
    bool toApplication = false;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    POINT at = {}; // of a click, in the main window's client area
};

// False with error set when the text is not a command.
bool ParseWindowCommand(const std::string& text, WindowCommand& command, std::string& error);

// Carries the command out to make the main window visible or hidden. False with error set
// when a window it needs is missing or the message cannot be posted.
bool ApplyWindowCommand(DWORD processId, HWND mainWindow, const WindowQuery& application,
                        const WindowCommand& command, bool show, std::string& error);

} // namespace measure
