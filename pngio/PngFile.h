#pragma once
// Pulls one PNG file through a read callback, chunk by chunk, and checks its framing
// before any pixel is decoded: the signature, IHDR first, chunk types, every chunk's CRC,
// the picture size against kMaxPixels, the total against kMaxFileBytes, and IEND at the end.
// Reading stops right after IEND, so a stream may carry more data behind the picture.

#include "pngio/pngio.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pngio {

struct PngFile {
    std::vector<unsigned char> bytes; // signature through IEND, as read
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t bitDepth = 0;
    std::uint8_t colorType = 0;
    bool hasTransparency = false; // a tRNS chunk is present
};

// The CRC-32 that PNG chunks carry (ISO 3309, as in zlib).
std::uint32_t Crc32(const unsigned char* data, std::size_t size);

// False for anything but a well-framed PNG of an accepted size.
bool ReadPngFile(PngReadCallback read, void* user, PngFile& file);

} // namespace pngio
