/*
 * Gathers a PNG stream into one growing byte vector and checks each chunk as soon as it is
 * complete. ReadPngFile drives the loop: CallbackReader appends a chunk's 8-byte header, the
 * length found there decides how much more to append, and Crc32 is then compared with the stored
 * value. Fits is asked before each of these appends, so a chunk that would break the total limit
 * is refused before its bytes are requested. On failure the vector and fields keep whatever had
 * arrived, so the return value must be looked at first.
 */
#include "pngio/PngFile.h"

#include "pngio/PngCodec.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace pngio {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// PNG chunk lengths are 31-bit numbers.
constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFFu;
// Bytes asked of the callback at a time: memory grows with what arrives, not with what a
// chunk header promises.
constexpr std::size_t kReadPiece = 64 * 1024;
constexpr std::size_t kChunkHeaderBytes = 8; // length, type
constexpr std::size_t kCrcBytes = 4;
constexpr std::uint32_t kHeaderLength = 13;

// Entry n is the CRC remainder of the single byte n, taken lowest bit first. For n = 128, seven
// plain shifts leave 1 and the eighth step yields 0xEDB88320.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

// Each byte is widened before shifting, because a byte of 0x80 or more moved up 24 places would
// not fit a signed int.
std::uint32_t BigEndian32(const unsigned char* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

bool IsChunkType(const unsigned char* type) {
    return std::all_of(type, type + 4, [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

// Appends exactly `count` bytes from the callback. A callback may deliver fewer bytes than
// asked and be asked again; 0 ends the stream, and a negative count or one larger than
// asked is an error.
class CallbackReader {
public:
    CallbackReader(PngReadCallback read, void* user) : m_read(read), m_user(user) {}

    bool Append(std::vector<unsigned char>& bytes, std::size_t count) {
        while (count > 0) {
            const std::size_t piece = std::min(count, kReadPiece);
            const std::size_t old = bytes.size();
            bytes.resize(old + piece);
            const std::int32_t got =
                m_read(m_user, bytes.data() + old, static_cast<std::int32_t>(piece));
            // The sign is tested before the cast. A count above the piece would claim bytes that
            // were never in the buffer.
            if (got <= 0 || static_cast<std::size_t>(got) > piece) {
                bytes.resize(old);
                return false;
            }
            // Drops the part the callback left unfilled: if 65536 bytes were asked for and 100
            // came, the next round continues right behind those 100.
            bytes.resize(old + static_cast<std::size_t>(got));
            count -= static_cast<std::size_t>(got);
        }
        return true;
    }

private:
    PngReadCallback m_read;
    void* m_user;
};

// The sum is 64-bit, so a large chunk length cannot wrap around where size_t has 32 bits.
bool Fits(const std::vector<unsigned char>& bytes, std::uint64_t more) {
    return bytes.size() + more <= kMaxFileBytes;
}

} // namespace

// Starting from all ones makes leading zero bytes count; the final inversion gives 0 for empty
// input.
std::uint32_t Crc32(const unsigned char* data, std::size_t size) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
        c = kCrcTable[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

bool ReadPngFile(PngReadCallback read, void* user, PngFile& file) {
    file = PngFile{};
    if (read == nullptr)
        return false;
    CallbackReader reader(read, user);
    std::vector<unsigned char>& bytes = file.bytes;
    if (!reader.Append(bytes, sizeof(kSignature)) ||
        std::memcmp(bytes.data(), kSignature, sizeof(kSignature)) != 0)
        return false;

    for (bool first = true;; first = false) {
        // Kept as an index, since appending may reallocate the vector; pointers into it are taken
        // only after the chunk's last append.
        const std::size_t start = bytes.size();
        if (!Fits(bytes, kChunkHeaderBytes) || !reader.Append(bytes, kChunkHeaderBytes))
            return false;
        const std::uint32_t length = BigEndian32(&bytes[start]);
        char type[5] = {};
        std::memcpy(type, &bytes[start + 4], 4);
        if (length > kMaxChunkLength || !IsChunkType(&bytes[start + 4]) ||
            !Fits(bytes, std::uint64_t(length) + kCrcBytes) ||
            !reader.Append(bytes, std::size_t(length) + kCrcBytes))
            return false;

        // The CRC covers the type and the data.
        const unsigned char* chunk = bytes.data() + start;
        // For IHDR with length 13, the stored CRC sits at offset 21 of the chunk and covers the 17
        // bytes from offset 4.
        if (BigEndian32(chunk + kChunkHeaderBytes + length) != Crc32(chunk + 4, length + 4))
            return false;

        const unsigned char* data = chunk + kChunkHeaderBytes;
        const bool isHeader = std::strcmp(type, "IHDR") == 0;
        // Refuses both a first chunk other than IHDR and a second IHDR later on.
        if (first != isHeader)
            return false;
        if (isHeader) {
            if (length != kHeaderLength)
                return false;
            file.width = BigEndian32(data);
            file.height = BigEndian32(data + 4);
            file.bitDepth = data[8];
            file.colorType = data[9];
            if (!IsAcceptedSize(file.width, file.height))
                return false;
        } else if (std::strcmp(type, "tRNS") == 0) {
            file.hasTransparency = true;
        } else if (std::strcmp(type, "IEND") == 0) {
            return true;
        }
    }
}

} // namespace pngio
