#include "vcl/win/OSError.h"

#include "rtl/SystemError.h"

namespace vcl {

std::string SystemErrorText(DWORD code) {
    return rtl::SystemErrorText(code);
}

EOSError LastOSError(const std::string& what) {
    const DWORD code = GetLastError();
    const std::string text = code != 0 ? SystemErrorText(code) : std::string();
    std::string message = what + " (system error " + std::to_string(code);
    if (!text.empty())
        message += ": " + text;
    message += ")";
    return EOSError(message, code);
}

} // namespace vcl
