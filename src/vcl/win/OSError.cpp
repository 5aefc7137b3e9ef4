#include "vcl/win/OSError.h"

namespace vcl {

std::string SystemErrorText(DWORD code) {
    char* buffer = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<LPSTR>(&buffer), 0, nullptr);
    std::string text = length != 0 && buffer != nullptr ? std::string(buffer, length) : "";
    if (buffer != nullptr)
        LocalFree(buffer);
    // The system's texts end in a full stop and CR LF; ours go inside parentheses.
    while (!text.empty() &&
           (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    return text;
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
