#include "gui/widget/ShellNotifyIcon.h"

#include "rtl/Library.h"

#include <utility>

namespace gs {

namespace {

ShellNotifyIconFunction& StandIn() {
    static ShellNotifyIconFunction standIn;
    return standIn;
}

ShellNotifyIconRectFunction& RectStandIn() {
    static ShellNotifyIconRectFunction standIn;
    return standIn;
}

// Windows 7 and later; looked up, so that older systems still start the program.
using GetRectFunction = HRESULT(WINAPI*)(const NOTIFYICONIDENTIFIER*, RECT*);

} // namespace

BOOL ShellNotifyIcon(DWORD message, NOTIFYICONDATAA* data) {
    const ShellNotifyIconFunction& standIn = StandIn();
    if (standIn)
        return standIn(message, data);
    return Shell_NotifyIconA(message, data);
}

ShellNotifyIconFunction SetShellNotifyIconFunction(ShellNotifyIconFunction function) {
    return std::exchange(StandIn(), std::move(function));
}

bool ShellNotifyIconRect(HWND window, UINT id, RECT& rect) {
    const ShellNotifyIconRectFunction& standIn = RectStandIn();
    if (standIn)
        return standIn(window, id, rect);
    const auto getRect =
        rtl::LookupSystemFunction<GetRectFunction>("shell32.dll", "Shell_NotifyIconGetRect");
    if (getRect == nullptr)
        return false;
    NOTIFYICONIDENTIFIER identifier = {};
    identifier.cbSize = sizeof(identifier);
    identifier.hWnd = window;
    identifier.uID = id;
    RECT found = {};
    // S_FALSE is an icon the shell hides: it has no place to open anything at.
    if (getRect(&identifier, &found) != S_OK || IsRectEmpty(&found))
        return false;
    rect = found;
    return true;
}

ShellNotifyIconRectFunction SetShellNotifyIconRectFunction(ShellNotifyIconRectFunction function) {
    return std::exchange(RectStandIn(), std::move(function));
}

} // namespace gs
