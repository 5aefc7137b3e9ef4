#include "rtl/DebuggerOutput.h"

#include <windows.h>

namespace rtl {

void WriteDebuggerOutput(const std::string& text) {
    OutputDebugStringA(text.c_str());
}

std::vector<std::string> TakeDebuggerOutput() {
    return {};
}

} // namespace rtl
