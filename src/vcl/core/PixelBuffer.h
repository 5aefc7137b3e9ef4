#pragma once
// The memory behind a bitmap, kept behind one seam so that the window side of the class
// library can make it a DIB section that GDI draws into directly. Rows are laid out top
// row first, each padded to a multiple of four bytes as in a device-independent bitmap.

#include <memory>

namespace vcl {

class PixelBuffer {
public:
    virtual ~PixelBuffer() = default;

    // The first byte of the top row.
    virtual unsigned char* Bits() = 0;
    // The platform's handle of the memory (an HBITMAP on Windows), or null.
    virtual void* NativeHandle() const { return nullptr; }
};

// Bytes per row for a width and pixel size, padded to four bytes.
constexpr int RowStride(int width, int bitsPerPixel) {
    return ((width * bitsPerPixel + 31) / 32) * 4;
}

// Zero-filled memory for width x height pixels of 24 or 32 bits. Throws EOutOfMemory.
std::unique_ptr<PixelBuffer> CreatePixelBuffer(int width, int height, int bitsPerPixel);

} // namespace vcl
