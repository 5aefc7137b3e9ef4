#pragma once
// Tiny bitmaps for exact-pixel tests.

#include "vcl/core/Bitmap.h"

#include <array>
#include <cstring>
#include <ostream>

namespace testpixels {

using Bgra = std::array<int, 4>;
using Bgr = std::array<int, 3>;

inline vcl::TBitmap* Filled32(vcl::TBitmap& b, int width, int height, Bgra pixel) {
    b.SetPixelFormat(vcl::pf32bit);
    b.SetSize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c)
                b.ScanLine(y)[4 * x + c] = static_cast<unsigned char>(pixel[c]);
    return &b;
}

inline vcl::TBitmap* Filled24(vcl::TBitmap& b, int width, int height, Bgr pixel) {
    b.SetPixelFormat(vcl::pf24bit);
    b.SetSize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                b.ScanLine(y)[3 * x + c] = static_cast<unsigned char>(pixel[c]);
    return &b;
}

inline void Put32(vcl::TBitmap& b, int x, int y, Bgra pixel) {
    for (int c = 0; c < 4; ++c)
        b.ScanLine(y)[4 * x + c] = static_cast<unsigned char>(pixel[c]);
}

inline Bgra At32(const vcl::TBitmap& b, int x, int y) {
    const unsigned char* p = b.ScanLine(y) + 4 * x;
    return {p[0], p[1], p[2], p[3]};
}

inline Bgr At24(const vcl::TBitmap& b, int x, int y) {
    const unsigned char* p = b.ScanLine(y) + 3 * x;
    return {p[0], p[1], p[2]};
}

} // namespace testpixels
