#pragma once
// File-name helpers of the class library.

#include <string>

namespace vcl {

// The drive and folder part of a path, with its trailing separator ("C:\\App\\" for
// "C:\\App\\kvelta.exe"); empty when the path has none. Both '\\' and '/' separate.
std::string ExtractFilePath(const std::string& path);

// The full path of the running executable (GetModuleFileName on Windows,
// /proc/self/exe elsewhere).
std::string ExecutablePath();

} // namespace vcl
