#include "vcl/core/Color.h"

namespace vcl {

TColor ColorToRGB(TColor color) {
    if (IsSystemColor(color))
        return SystemColorValue(color & 0xFF);
    return color;
}

} // namespace vcl
