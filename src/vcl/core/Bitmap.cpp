#include "vcl/core/Bitmap.h"

#include "vcl/core/Exceptions.h"

#include <algorithm>
#include <cstring>

namespace vcl {

namespace {

bool IsSupported(TPixelFormat format) {
    return format == pfDevice || format == pf24bit || format == pf32bit;
}

// Copies the overlapping top-left part of one row, converting between 3 and 4 bytes per
// pixel: 3 to 4 gives alpha 0, 4 to 3 drops the alpha.
void ConvertRow(const unsigned char* from, int fromBytes, unsigned char* to, int toBytes,
                int pixels) {
    if (fromBytes == toBytes) {
        std::memcpy(to, from, static_cast<std::size_t>(pixels) * fromBytes);
        return;
    }
    for (int x = 0; x < pixels; ++x, from += fromBytes, to += toBytes) {
        to[0] = from[0];
        to[1] = from[1];
        to[2] = from[2];
        if (toBytes == 4)
            to[3] = 0;
    }
}

} // namespace

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() {
    // The user of the memory (a device context) lets go before the memory is freed.
    m_memoryUser.reset();
}

int TBitmap::Stride() const {
    return RowStride(m_width, StorageBits(m_pixelFormat));
}

void TBitmap::Reallocate(int width, int height, TPixelFormat format) {
    std::unique_ptr<PixelBuffer> fresh;
    if (width > 0 && height > 0)
        fresh = CreatePixelBuffer(width, height, StorageBits(format));

    if (fresh && m_buffer) {
        if (m_memoryUser)
            m_memoryUser->BeforePixelAccess();
        const int fromBytes = BytesPerPixel();
        const int toBytes = format == pf32bit ? 4 : 3;
        const int fromStride = Stride();
        const int toStride = RowStride(width, StorageBits(format));
        const int rows = std::min(height, m_height);
        const int pixels = std::min(width, m_width);
        for (int y = 0; y < rows; ++y) {
            ConvertRow(m_buffer->Bits() + static_cast<std::ptrdiff_t>(y) * fromStride, fromBytes,
                       fresh->Bits() + static_cast<std::ptrdiff_t>(y) * toStride, toBytes, pixels);
        }
    }

    if (m_memoryUser)
        m_memoryUser->ReleaseBitmapMemory();
    m_buffer = std::move(fresh);
    m_width = width;
    m_height = height;
    m_pixelFormat = format;
}

void TBitmap::SetSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == m_width && height == m_height)
        return;
    Reallocate(width, height, m_pixelFormat);
    Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
    if (!IsSupported(format))
        throw EInvalidGraphic("Unsupported pixel format");
    if (format == m_pixelFormat)
        return;
    if (StorageBits(format) == StorageBits(m_pixelFormat))
        m_pixelFormat = format;
    else
        Reallocate(m_width, m_height, format);
    Changed();
}

unsigned char* TBitmap::ScanLine(int row) {
    if (row < 0 || row >= m_height || !m_buffer)
        throw EInvalidGraphic("Scan line index out of range");
    if (m_memoryUser)
        m_memoryUser->BeforePixelAccess();
    return m_buffer->Bits() + static_cast<std::ptrdiff_t>(row) * Stride();
}

const unsigned char* TBitmap::ScanLine(int row) const {
    return const_cast<TBitmap*>(this)->ScanLine(row);
}

void TBitmap::Assign(const TPersistent* source) {
    const auto* other = dynamic_cast<const TBitmap*>(source);
    if (other == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    if (other == this)
        return;
    const std::size_t size =
        static_cast<std::size_t>(other->Stride()) * static_cast<std::size_t>(other->m_height);
    if (other->m_buffer && other->m_memoryUser)
        other->m_memoryUser->BeforePixelAccess();
    // A picture of the same size and depth is copied into the memory this one has, which
    // keeps whatever uses that memory (a device context) instead of making both again.
    if (other->m_buffer && m_buffer && other->m_width == m_width && other->m_height == m_height &&
        StorageBits(other->m_pixelFormat) == StorageBits(m_pixelFormat)) {
        if (m_memoryUser)
            m_memoryUser->BeforePixelAccess();
        std::memcpy(m_buffer->Bits(), other->m_buffer->Bits(), size);
    } else {
        std::unique_ptr<PixelBuffer> fresh;
        if (other->m_buffer) {
            fresh = CreatePixelBuffer(other->m_width, other->m_height,
                                      StorageBits(other->m_pixelFormat));
            std::memcpy(fresh->Bits(), other->m_buffer->Bits(), size);
        }
        if (m_memoryUser)
            m_memoryUser->ReleaseBitmapMemory();
        m_buffer = std::move(fresh);
    }
    m_width = other->m_width;
    m_height = other->m_height;
    m_pixelFormat = other->m_pixelFormat;
    m_transparent = other->m_transparent;
    m_transparentMode = other->m_transparentMode;
    m_transparentColor = other->m_transparentColor;
    Changed();
}

void TBitmap::SetTransparent(bool transparent) {
    if (transparent == m_transparent)
        return;
    m_transparent = transparent;
    Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode mode) {
    if (mode == m_transparentMode)
        return;
    m_transparentMode = mode;
    Changed();
}

void TBitmap::SetTransparentColor(TColor color) {
    m_transparentColor = color;
    m_transparentMode = tmFixed;
    Changed();
}

TColor TBitmap::GetTransparentColor() const {
    if (m_transparentMode == tmFixed)
        return m_transparentColor;
    if (Empty())
        return clDefault;
    const unsigned char* bottomLeft = ScanLine(m_height - 1);
    return RGB(bottomLeft[2], bottomLeft[1], bottomLeft[0]) | kAutoTransparentFlag;
}

void TBitmap::Changed() {
    Fire(m_onChange, this);
}

void* TBitmap::GetNativeHandle() const {
    return m_buffer ? m_buffer->NativeHandle() : nullptr;
}

void TBitmap::SetMemoryUser(std::unique_ptr<BitmapMemoryUser> user) {
    m_memoryUser = std::move(user);
}

} // namespace vcl
