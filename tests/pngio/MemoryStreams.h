#pragma once
// Read and write callbacks over memory, with the ways real streams misbehave.

#include "PngBuilder.h"
#include "pngio/pngio.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace testpng {

struct MemoryReader {
    explicit MemoryReader(const Bytes& source) : bytes(source) {}
    const Bytes& bytes;
    std::size_t pos = 0;
    // Never more than this many bytes per call.
    std::int32_t maxPiece = std::numeric_limits<std::int32_t>::max();
    // When set, every call answers this instead of reading.
    bool misbehave = false;
    std::int32_t answer = 0;
};

inline std::int32_t PNGIO_CALL ReadMemory(void* user, void* buffer, std::int32_t count) {
    auto& r = *static_cast<MemoryReader*>(user);
    if (r.misbehave)
        return r.answer;
    const std::size_t n = std::min({static_cast<std::size_t>(count), r.bytes.size() - r.pos,
                                    static_cast<std::size_t>(r.maxPiece)});
    if (n > 0)
        std::memcpy(buffer, r.bytes.data() + r.pos, n);
    r.pos += n;
    return static_cast<std::int32_t>(n);
}

struct MemoryWriter {
    Bytes bytes;
    std::int32_t maxPiece = std::numeric_limits<std::int32_t>::max();
    // Takes no more than this many bytes in all, then answers 0.
    std::size_t capacity = std::numeric_limits<std::size_t>::max();
};

inline std::int32_t PNGIO_CALL WriteMemory(void* user, const void* buffer, std::int32_t count) {
    auto& w = *static_cast<MemoryWriter*>(user);
    const std::size_t n = std::min({static_cast<std::size_t>(count), w.capacity - w.bytes.size(),
                                    static_cast<std::size_t>(w.maxPiece)});
    const auto* p = static_cast<const std::uint8_t*>(buffer);
    w.bytes.insert(w.bytes.end(), p, p + n);
    return static_cast<std::int32_t>(n);
}

} // namespace testpng
