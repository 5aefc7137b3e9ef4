#include "vcl/core/Exceptions.h"
#include "vcl/core/PixelBuffer.h"

#include <new>
#include <vector>

namespace vcl {

namespace {
class HeapPixelBuffer final : public PixelBuffer {
public:
    explicit HeapPixelBuffer(std::size_t size) : m_bytes(size) {}
    unsigned char* Bits() override { return m_bytes.data(); }

private:
    std::vector<unsigned char> m_bytes;
};
} // namespace

std::unique_ptr<PixelBuffer> CreatePixelBuffer(int width, int height, int bitsPerPixel) {
    const std::size_t size =
        static_cast<std::size_t>(RowStride(width, bitsPerPixel)) * static_cast<std::size_t>(height);
    try {
        return std::make_unique<HeapPixelBuffer>(size);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory("Out of memory");
    }
}

} // namespace vcl
