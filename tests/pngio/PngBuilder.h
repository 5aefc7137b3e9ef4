#pragma once
// Builds PNG files byte by byte for the tests, independently of the code under test: chunks
// with their CRCs, zlib streams of stored blocks, Adam7 interlacing. Being hand-made, the
// files can also be broken in exactly one place.

#include <cstdint>
#include <string>
#include <vector>

namespace testpng {

using Bytes = std::vector<std::uint8_t>;

// One chunk: length, type, data, CRC.
Bytes Chunk(const std::string& type, const Bytes& data);
// The same with a CRC that does not match.
Bytes ChunkWithBadCrc(const std::string& type, const Bytes& data);
// A chunk whose length field says `length` whatever the data.
Bytes ChunkWithLength(std::uint32_t length, const std::string& type, const Bytes& data);

Bytes HeaderData(std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth,
                 std::uint8_t colorType, std::uint8_t interlace = 0);
Bytes Ihdr(std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth, std::uint8_t colorType,
           std::uint8_t interlace = 0);
Bytes Iend();

// A zlib stream holding `raw` in stored (uncompressed) blocks.
Bytes Zlib(const Bytes& raw);

// The filtered image data of a non-interlaced picture: each row of `rowBytes` bytes from
// `samples` behind a filter byte of 0.
Bytes Scanlines(const Bytes& samples, std::size_t rowBytes);
// The same for an Adam7-interlaced picture of 8-bit samples, `channels` per pixel.
Bytes Adam7Scanlines(const Bytes& samples, std::uint32_t width, std::uint32_t height, int channels);

// The signature followed by the chunks.
Bytes Png(const std::vector<Bytes>& chunks);

// A complete non-interlaced picture of 8-bit samples (3 per pixel for colour type 2, 4 for
// 6, 1 for 0 and 3, 2 for 4), rows top first.
Bytes SimplePng(std::uint32_t width, std::uint32_t height, std::uint8_t colorType,
                const Bytes& samples);

Bytes Concat(const std::vector<Bytes>& parts);

} // namespace testpng
