#include "gui/widget/ShellNotifyIcon.h"

#include <utility>

namespace gs {

namespace {

ShellNotifyIconFunction& StandIn() {
    static ShellNotifyIconFunction standIn;
    return standIn;
}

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

} // namespace gs
