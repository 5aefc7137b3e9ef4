#include "rtl/MessageBox.h"

#include <cstdio>

namespace rtl::detail {

// Without a screen to show it on, a box is a line on standard error.
int ShowOnScreen(const MessageBoxRequest& request) {
    std::fprintf(stderr, "%s\n", request.text.c_str());
    std::fflush(stderr);
    return 1;
}

} // namespace rtl::detail
