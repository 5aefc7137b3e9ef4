#include "vcl/core/Color.h"

#include <windows.h>

namespace vcl {

TColor SystemColorValue(int index) {
    return static_cast<TColor>(GetSysColor(index));
}

} // namespace vcl
