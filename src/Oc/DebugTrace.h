#pragma once
// The program's trace lines for the debugger.

namespace oc {

// Formats one line (cut to 4093 characters, trailing white space removed), ends it with
// CR LF and sends it to the debugger. Writes nowhere else.
#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
void DebugTrace(const char* format, ...);

} // namespace oc
