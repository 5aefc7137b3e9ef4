#include "vcl/core/Exceptions.h"
#include "vcl/core/PixelBuffer.h"
#include "vcl/win/Handles.h"

namespace vcl {

namespace {

// A top-down DIB section: GDI draws into the same memory that ScanLine walks.
class DibPixelBuffer final : public PixelBuffer {
public:
    DibPixelBuffer(GdiBitmap bitmap, unsigned char* bits)
        : m_bitmap(std::move(bitmap)), m_bits(bits) {}

    unsigned char* Bits() override { return m_bits; }
    void* NativeHandle() const override { return m_bitmap.Get(); }

private:
    GdiBitmap m_bitmap;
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
    GdiBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || bits == nullptr)
        throw EOutOfMemory("Out of system resources");
    // A DIB section's memory starts zeroed.
    return std::make_unique<DibPixelBuffer>(std::move(bitmap), static_cast<unsigned char*>(bits));
}

} // namespace vcl
