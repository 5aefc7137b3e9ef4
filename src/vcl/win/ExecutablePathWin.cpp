#include "vcl/core/FileNames.h"

#include <windows.h>

#include <vector>

namespace vcl {

std::string ExecutablePath() {
    // Long paths do not fit MAX_PATH: grow the buffer until the name fits.
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return {};
        if (length < buffer.size())
            return std::string(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace vcl
