#include "vcl/core/Exceptions.h"
#include "vcl/core/PixelBuffer.h"

#include <windows.h>

namespace vcl {

namespace {

// A top-down DIB section: GDI draws into the same memory that ScanLine walks.
class DibPixelBuffer final : public PixelBuffer {
public:
    DibPixelBuffer(HBITMAP bitmap, unsigned char* bits) : m_bitmap(bitmap), m_bits(bits) {}
    ~DibPixelBuffer() override { DeleteObject(m_bitmap); }

    DibPixelBuffer(const DibPixelBuffer&) = delete;
    DibPixelBuffer& operator=(const DibPixelBuffer&) = delete;

    unsigned char* Bits() override { return m_bits; }
    void* NativeHandle() const override { return m_bitmap; }

private:
    HBITMAP m_bitmap;
    unsigned char* m_bits;
};

} // namespace

std::unique_ptr<PixelBuffer> CreatePixelBuffer(int width, int height, int bitsPerPixel) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // negative: the top row comes first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bitsPerPixel);
    info.bmiHeader.biCompression = BI_RGB;

    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr || bits == nullptr)
        throw EOutOfMemory("Out of system resources");
    // A DIB section's memory starts zeroed.
    return std::make_unique<DibPixelBuffer>(bitmap, static_cast<unsigned char*>(bits));
}

} // namespace vcl
