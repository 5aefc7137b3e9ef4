#include "rtl/SystemError.h"

namespace rtl {

// Only Windows has texts for its error codes.
std::string SystemErrorText(std::uint32_t) {
    return {};
}

} // namespace rtl
