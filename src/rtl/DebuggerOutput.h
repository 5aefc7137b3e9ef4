#pragma once
// Text for the debugger: OutputDebugStringA on Windows. The native build keeps the text
// in memory instead, so that tests can read what the program traced.

#include <string>
#include <vector>

namespace rtl {

// Sends the text as it is; callers end their lines themselves.
void WriteDebuggerOutput(const std::string& text);

// Native build only: everything written since the last call, oldest first.
std::vector<std::string> TakeDebuggerOutput();

} // namespace rtl
