#include "rtl/MessageBox.h"

#include "rtl/WideText.h"

#include <windows.h>

namespace rtl::detail {

namespace {
UINT IconFor(MessageBoxKind kind) {
    switch (kind) {
    case MessageBoxKind::Information:
        return MB_ICONINFORMATION;
    case MessageBoxKind::Warning:
        return MB_ICONWARNING;
    case MessageBoxKind::Error:
        return MB_ICONERROR;
    case MessageBoxKind::Plain:
        break;
    }
    return 0;
}
} // namespace

int ShowOnScreen(const MessageBoxRequest& request) {
    // Owned by the active window of this thread, if any, so the box stays above it.
    // UTF-8, like every text of the program: a path outside the ANSI code page shows as it is.
    return MessageBoxW(GetActiveWindow(), Widen(request.text).c_str(),
                       Widen(request.caption).c_str(),
                       MB_OK | IconFor(request.kind) | MB_TASKMODAL);
}

} // namespace rtl::detail
