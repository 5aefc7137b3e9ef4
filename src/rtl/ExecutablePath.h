#pragma once
// Where the running program lives (Windows only):
//   ExecutablePath      the executable's full path (GetModuleFileName) in UTF-8, empty when
//                       unknown; open what it names with the wide functions (rtl/WideText.h)
//   ExecutableFolder    its folder, with the trailing backslash; empty when unknown

#include <string>

namespace rtl {

std::string ExecutablePath();
std::string ExecutableFolder();

} // namespace rtl
