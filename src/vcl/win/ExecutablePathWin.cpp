#include "vcl/core/FileNames.h"

#include "rtl/ExecutablePath.h"

namespace vcl {

std::string ExecutablePath() {
    return rtl::ExecutablePath();
}

} // namespace vcl
