#include "rtl/SystemError.h"

#include "rtl/WideText.h"

#include <windows.h>

namespace rtl {

std::string SystemErrorText(std::uint32_t code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    std::string text = length != 0 && buffer != nullptr ? Narrow(std::wstring(buffer, length)) : "";
    if (buffer != nullptr)
        LocalFree(buffer);
    // The system's texts end in a full stop and CR LF; ours go inside parentheses.
    while (!text.empty() &&
           (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    return text;
}

} // namespace rtl
