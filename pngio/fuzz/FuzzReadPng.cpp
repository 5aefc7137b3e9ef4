// libFuzzer entry for pngio's reader: any bytes, handed over in pieces whose size depends on
// the input so that the callback loop is exercised too. Most inputs get their chunk CRCs
// put right first, or nearly every mutation would stop at the CRC check and the decoder
// behind it would go unexplored. A picture that decodes must have the rows it claims, and
// when small enough it must survive writing and reading back unchanged.

#include "pngio/PngCodec.h"
#include "pngio/PngFile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct Source {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos;
    std::size_t piece;
};

std::int32_t ReadSource(void* user, void* buffer, std::int32_t count) {
    auto& s = *static_cast<Source*>(user);
    std::size_t n = static_cast<std::size_t>(count);
    if (n > s.piece)
        n = s.piece;
    if (n > s.size - s.pos)
        n = s.size - s.pos;
    if (n > 0)
        std::memcpy(buffer, s.data + s.pos, n);
    s.pos += n;
    return static_cast<std::int32_t>(n);
}

std::int32_t ReadVector(void* user, void* buffer, std::int32_t count) {
    auto& v = *static_cast<std::vector<std::uint8_t>*>(user);
    const std::size_t n = v.size() < static_cast<std::size_t>(count) ? v.size() : count;
    if (n > 0)
        std::memcpy(buffer, v.data(), n);
    v.erase(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(n));
    return static_cast<std::int32_t>(n);
}

std::int32_t WriteVector(void* user, const void* buffer, std::int32_t count) {
    auto& v = *static_cast<std::vector<std::uint8_t>*>(user);
    const auto* p = static_cast<const std::uint8_t*>(buffer);
    v.insert(v.end(), p, p + count);
    return count;
}

// Only small pictures go through the slower encoder.
constexpr std::size_t kRoundTripBytes = 1 << 20;

std::vector<std::uint8_t> Pixels(const PngImageInfo& info) {
    std::vector<std::uint8_t> pixels;
    for (std::uint32_t r = 0; r < info.height; ++r)
        pixels.insert(pixels.end(), info.rows[r], info.rows[r] + info.rowBytes);
    return pixels;
}

std::uint32_t BigEndian32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           p[3];
}

// Rewrites the CRC of every chunk that the bytes frame completely.
void FixCrcs(std::vector<std::uint8_t>& bytes) {
    std::size_t pos = 8;
    while (pos + 12 <= bytes.size()) {
        const std::uint32_t length = BigEndian32(&bytes[pos]);
        if (length > bytes.size() - pos - 12)
            return;
        const std::uint32_t crc = pngio::Crc32(&bytes[pos + 4], std::size_t(length) + 4);
        for (int i = 0; i < 4; ++i)
            bytes[pos + 8 + length + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
        pos += std::size_t(length) + 12;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> input(data, data + size);
    if (size % 4 != 0)
        FixCrcs(input);
    Source source{input.data(), input.size(), 0, 1 + size % 97};
    PngImageInfo info{};
    if (!pngio::ReadPng(&info, ReadSource, &source))
        return 0;
    const std::uint32_t channels = info.colorType == 6 ? 4 : 3;
    if (info.bitDepth != 8 || (info.colorType != 2 && info.colorType != 6) ||
        info.rowBytes != info.width * channels || info.rows == nullptr)
        __builtin_trap();
    const std::vector<std::uint8_t> pixels = Pixels(info); // touches every byte

    if (pixels.size() <= kRoundTripBytes) {
        std::vector<std::uint8_t> file;
        if (!pngio::WritePng(&info, WriteVector, &file))
            __builtin_trap();
        PngImageInfo again{};
        if (!pngio::ReadPng(&again, ReadVector, &file) || again.width != info.width ||
            again.height != info.height || again.colorType != info.colorType ||
            Pixels(again) != pixels)
            __builtin_trap();
        pngio::FreePng(&again);
    }
    pngio::FreePng(&info);
    return 0;
}
