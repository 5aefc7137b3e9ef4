#include "app/shell/MessageFilter.h"

#include "rtl/Library.h"

ChangeWindowMessageFilterProc FindChangeWindowMessageFilter() {
    static const ChangeWindowMessageFilterProc change =
        rtl::LookupSystemFunction<ChangeWindowMessageFilterProc>("user32.dll",
                                                                 "ChangeWindowMessageFilter");
    return change;
}

bool AllowMessageFromLowerIntegrity(UINT message) {
    return AllowMessageFromLowerIntegrity(message, FindChangeWindowMessageFilter());
}

bool AllowMessageFromLowerIntegrity(UINT message, ChangeWindowMessageFilterProc change) {
    if (change == nullptr)
        return true;
    return change(message, kMessageFilterAdd) != FALSE;
}
