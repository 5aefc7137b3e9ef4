#include "rtl/ExecutablePath.h"

#include "rtl/WideText.h"

#include <windows.h>

#include <vector>

namespace rtl {

std::string ExecutablePath() {
    // Long paths do not fit MAX_PATH: grow the buffer until the name fits.
    // The ANSI form would turn every character outside the code page into '?'.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return {};
        if (length < buffer.size())
            return Narrow(std::wstring(buffer.data(), length));
        buffer.resize(buffer.size() * 2);
    }
}

std::string ExecutableFolder() {
    const std::string path = ExecutablePath();
    const std::string::size_type slash = path.find_last_of("\\/:");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace rtl
