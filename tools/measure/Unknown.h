#pragma once
// The reading of a figure that the system could not give.

#include <cstdint>

namespace measure {

constexpr std::int64_t kUnknown = -1;

} // namespace measure
