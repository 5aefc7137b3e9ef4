#pragma once
// Where the running program lives (Windows only):
//   ExecutablePath      the executable's full path (GetModuleFileName), empty when unknown
//   ExecutableFolder    its folder, with the trailing backslash; empty when unknown

#include <string>

namespace rtl {

std::string ExecutablePath();
std::string ExecutableFolder();

} // namespace rtl
