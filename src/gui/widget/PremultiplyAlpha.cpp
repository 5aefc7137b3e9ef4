#include "gui/widget/PremultiplyAlpha.h"

#include <cstdint>

namespace gs {

void PremultiplyAlpha(vcl::TBitmap* bitmap) {
    if (bitmap->GetPixelFormat() != vcl::pf32bit)
        return;
    for (int y = 0; y < bitmap->GetHeight(); ++y) {
        std::uint8_t* p = bitmap->ScanLine(y);
        for (int x = 0; x < bitmap->GetWidth(); ++x, p += 4) {
            const unsigned alpha = p[3];
            // An opaque pixel keeps its colour and a black one stays black: a shadow is
            // mostly black, a picture mostly opaque.
            if (alpha == 255 || (p[0] | p[1] | p[2]) == 0)
                continue;
            for (int ch = 0; ch < 3; ++ch)
                p[ch] = static_cast<std::uint8_t>(p[ch] * alpha / 255u);
        }
    }
}

} // namespace gs
