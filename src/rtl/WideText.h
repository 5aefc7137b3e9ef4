#pragma once
// The program's texts are UTF-8; the system's wide-character functions take UTF-16. Every
// path goes through the wide functions, so that a folder named in any script works on a
// system whatever its ANSI code page (Windows only):
//   Widen    UTF-8 to UTF-16 (a byte that is not UTF-8 becomes U+FFFD)
//   Narrow   UTF-16 to UTF-8

#include <string>

namespace rtl {

std::wstring Widen(const std::string& text);
std::string Narrow(const std::wstring& text);

} // namespace rtl
