#pragma once
// The system's text for an error code, in UTF-8, without the closing full stop and line
// break; empty when the system has none (and on systems other than Windows):
//   SystemErrorText(5)   "Access denied"

#include <cstdint>
#include <string>

namespace rtl {

std::string SystemErrorText(std::uint32_t code);

} // namespace rtl
