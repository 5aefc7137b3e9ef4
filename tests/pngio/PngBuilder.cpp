#include "PngBuilder.h"

#include <algorithm>

namespace testpng {

namespace {

// Bitwise, to stay independent of the table the reader uses.
std::uint32_t Crc(const Bytes& bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return ~c;
}

void Put32(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

Bytes MakeChunk(std::uint32_t length, const std::string& type, const Bytes& data,
                std::uint32_t crcFlip) {
    Bytes typed(type.begin(), type.end());
    typed.insert(typed.end(), data.begin(), data.end());
    Bytes out;
    Put32(out, length);
    out.insert(out.end(), typed.begin(), typed.end());
    Put32(out, Crc(typed) ^ crcFlip);
    return out;
}

int ChannelsOf(std::uint8_t colorType) {
    switch (colorType) {
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 1;
    }
}

} // namespace

Bytes Chunk(const std::string& type, const Bytes& data) {
    return MakeChunk(static_cast<std::uint32_t>(data.size()), type, data, 0);
}

Bytes ChunkWithBadCrc(const std::string& type, const Bytes& data) {
    return MakeChunk(static_cast<std::uint32_t>(data.size()), type, data, 0x00000100u);
}

Bytes ChunkWithLength(std::uint32_t length, const std::string& type, const Bytes& data) {
    return MakeChunk(length, type, data, 0);
}

Bytes HeaderData(std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth,
                 std::uint8_t colorType, std::uint8_t interlace) {
    Bytes data;
    Put32(data, width);
    Put32(data, height);
    data.insert(data.end(), {bitDepth, colorType, 0, 0, interlace});
    return data;
}

Bytes Ihdr(std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth, std::uint8_t colorType,
           std::uint8_t interlace) {
    return Chunk("IHDR", HeaderData(width, height, bitDepth, colorType, interlace));
}

Bytes Iend() {
    return Chunk("IEND", {});
}

Bytes Zlib(const Bytes& raw) {
    Bytes out = {0x78, 0x01};
    std::size_t pos = 0;
    do {
        const std::size_t n = std::min<std::size_t>(raw.size() - pos, 65535);
        const bool last = pos + n == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(n));
        out.push_back(static_cast<std::uint8_t>(n >> 8));
        out.push_back(static_cast<std::uint8_t>(~n));
        out.push_back(static_cast<std::uint8_t>(~n >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                   raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
        pos += n;
    } while (pos < raw.size());
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    Put32(out, (b << 16) | a);
    return out;
}

Bytes Scanlines(const Bytes& samples, std::size_t rowBytes) {
    Bytes out;
    for (std::size_t pos = 0; pos < samples.size(); pos += rowBytes) {
        out.push_back(0);
        out.insert(out.end(), samples.begin() + static_cast<std::ptrdiff_t>(pos),
                   samples.begin() + static_cast<std::ptrdiff_t>(pos + rowBytes));
    }
    return out;
}

Bytes Adam7Scanlines(const Bytes& samples, std::uint32_t width, std::uint32_t height,
                     int channels) {
    struct Pass {
        std::uint32_t x0, y0, dx, dy;
    };
    constexpr Pass kPasses[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                 {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    Bytes out;
    for (const Pass& p : kPasses) {
        if (p.x0 >= width || p.y0 >= height)
            continue; // an empty pass has no rows at all
        for (std::uint32_t y = p.y0; y < height; y += p.dy) {
            out.push_back(0);
            for (std::uint32_t x = p.x0; x < width; x += p.dx)
                for (int c = 0; c < channels; ++c)
                    out.push_back(samples[(std::size_t(y) * width + x) * channels + c]);
        }
    }
    return out;
}

Bytes Png(const std::vector<Bytes>& chunks) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const Bytes& chunk : chunks)
        out.insert(out.end(), chunk.begin(), chunk.end());
    return out;
}

Bytes SimplePng(std::uint32_t width, std::uint32_t height, std::uint8_t colorType,
                const Bytes& samples) {
    const std::size_t rowBytes = std::size_t(width) * ChannelsOf(colorType);
    return Png({Ihdr(width, height, 8, colorType),
                Chunk("IDAT", Zlib(Scanlines(samples, rowBytes))), Iend()});
}

Bytes Concat(const std::vector<Bytes>& parts) {
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

} // namespace testpng
