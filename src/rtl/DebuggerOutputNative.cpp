#include "rtl/DebuggerOutput.h"

#include <utility>

namespace rtl {

namespace {
std::vector<std::string>& Captured() {
    static std::vector<std::string> captured;
    return captured;
}
} // namespace

void WriteDebuggerOutput(const std::string& text) {
    Captured().push_back(text);
}

std::vector<std::string> TakeDebuggerOutput() {
    return std::exchange(Captured(), {});
}

} // namespace rtl
