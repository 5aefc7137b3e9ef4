/*
 * Formats a printf-style message in a fixed stack buffer, trims its end and sends it to the
 * debugger as one line. A formatting error or a message of nothing but white space still sends a
 * bare CR LF.
 */
#include "Oc/DebugTrace.h"

#include "rtl/DebuggerOutput.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace oc {

namespace {
constexpr std::size_t kBufferSize = 4096;
// Room for CR LF and the terminating zero in the same buffer.
constexpr std::size_t kLongestLine = kBufferSize - 3;

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
} // namespace

void DebugTrace(const char* format, ...) {
    char buffer[kBufferSize];
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vsnprintf(buffer, sizeof(buffer), format, arguments);
    va_end(arguments);
    std::size_t length = written < 0 ? 0 : static_cast<std::size_t>(written);
    // vsnprintf returns the length the uncut text would have had, perhaps 5000, so it must be
    // limited before it indexes the buffer.
    if (length > kLongestLine)
        length = kLongestLine;
    while (length > 0 && IsWhiteSpace(buffer[length - 1]))
        --length;
    rtl::WriteDebuggerOutput(std::string(buffer, length) + "\r\n");
}

} // namespace oc
