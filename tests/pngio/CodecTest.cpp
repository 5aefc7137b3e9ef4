// The codec behind pngio.dll: decoding of every kind of PNG into 8-bit RGB or RGBA rows,
// refusal of broken and hostile input, and the writer.

#include "MemoryStreams.h"
#include "PngBuilder.h"
#include "pngio/PngCodec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#ifndef _WIN32
#include <filesystem>
#include <fstream>
#include <iterator>
#endif

using namespace testpng;

namespace {

struct Decoded {
    bool ok = false;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t colorType = 0;
    Bytes pixels;
};

bool IsEmptyRecord(const PngImageInfo& info) {
    const PngImageInfo empty{};
    return std::memcmp(&info, &empty, sizeof(info)) == 0;
}

// Decodes and checks what every successful decoding promises: 8-bit samples, rows of
// width x channels bytes laid out one after another. A failure must leave an empty record.
Decoded Decode(MemoryReader& reader) {
    PngImageInfo info;
    std::memset(&info, 0xA5, sizeof(info)); // whatever the caller's record held before
    Decoded d;
    d.ok = pngio::ReadPng(&info, ReadMemory, &reader);
    if (!d.ok) {
        EXPECT_TRUE(IsEmptyRecord(info));
        return d;
    }
    d.width = info.width;
    d.height = info.height;
    d.colorType = info.colorType;
    const std::uint32_t channels = info.colorType == 6 ? 4 : 3;
    EXPECT_TRUE(info.colorType == 2 || info.colorType == 6);
    EXPECT_EQ(info.bitDepth, 8u);
    EXPECT_EQ(info.rowBytes, info.width * channels);
    for (std::uint32_t r = 0; r < info.height; ++r) {
        EXPECT_EQ(info.rows[r], info.rows[0] + std::size_t(r) * info.rowBytes);
        d.pixels.insert(d.pixels.end(), info.rows[r], info.rows[r] + info.rowBytes);
    }
    pngio::FreePng(&info);
    EXPECT_TRUE(IsEmptyRecord(info));
    return d;
}

Decoded Decode(const Bytes& png) {
    MemoryReader reader(png);
    return Decode(reader);
}

Bytes Idat(const Bytes& raw) {
    return Chunk("IDAT", Zlib(raw));
}

// A 2 x 2 RGBA picture used where any valid file will do.
Bytes SmallRgba() {
    return SimplePng(2, 2, 6, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
}

} // namespace

TEST(PngCodec, DecodesEveryKindOfPictureToRgbOrRgba) {
    const Bytes rgb3x3 = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                          15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27};
    const Bytes zlibRgb = Zlib(Scanlines({10, 20, 30, 40, 50, 60}, 6));
    const Bytes firstHalf(zlibRgb.begin(), zlibRgb.begin() + 7);
    const Bytes secondHalf(zlibRgb.begin() + 7, zlibRgb.end());
    const struct {
        const char* name;
        Bytes png;
        std::uint32_t width, height, colorType;
        Bytes pixels;
    } cases[] = {
        {"grey, 8 bits", SimplePng(2, 1, 0, {0, 200}), 2, 1, 2, {0, 0, 0, 200, 200, 200}},
        {"grey, 1 bit",
         Png({Ihdr(3, 1, 1, 0), Idat(Scanlines({0xA0}, 1)), Iend()}),
         3,
         1,
         2,
         {255, 255, 255, 0, 0, 0, 255, 255, 255}},
        {"truecolour",
         SimplePng(2, 1, 2, {10, 20, 30, 40, 50, 60}),
         2,
         1,
         2,
         {10, 20, 30, 40, 50, 60}},
        {"truecolour, 16 bits keeps the high bytes",
         Png({Ihdr(1, 1, 16, 2), Idat(Scanlines({0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}, 6)), Iend()}),
         1,
         1,
         2,
         {0x12, 0x56, 0x9A}},
        {"palette",
         Png({Ihdr(2, 1, 8, 3), Chunk("PLTE", {1, 2, 3, 4, 5, 6}), Idat(Scanlines({1, 0}, 2)),
              Iend()}),
         2,
         1,
         2,
         {4, 5, 6, 1, 2, 3}},
        {"palette with transparency",
         Png({Ihdr(2, 1, 8, 3), Chunk("PLTE", {1, 2, 3, 4, 5, 6}), Chunk("tRNS", {128}),
              Idat(Scanlines({1, 0}, 2)), Iend()}),
         2,
         1,
         6,
         {4, 5, 6, 255, 1, 2, 3, 128}},
        {"grey with alpha", SimplePng(1, 1, 4, {100, 50}), 1, 1, 6, {100, 100, 100, 50}},
        {"truecolour with alpha, straight",
         SimplePng(2, 1, 6, {10, 20, 30, 0, 10, 20, 30, 128}),
         2,
         1,
         6,
         {10, 20, 30, 0, 10, 20, 30, 128}},
        {"truecolour with a transparent colour",
         Png({Ihdr(2, 1, 8, 2), Chunk("tRNS", {0, 10, 0, 20, 0, 30}),
              Idat(Scanlines({10, 20, 30, 40, 50, 60}, 6)), Iend()}),
         2,
         1,
         6,
         {10, 20, 30, 0, 40, 50, 60, 255}},
        {"interlaced", Png({Ihdr(3, 3, 8, 2, 1), Idat(Adam7Scanlines(rgb3x3, 3, 3, 3)), Iend()}), 3,
         3, 2, rgb3x3},
        {"ancillary chunks and split image data",
         Png({Ihdr(2, 1, 8, 2), Chunk("tEXt", {'a', 0, 'b'}), Chunk("IDAT", firstHalf),
              Chunk("IDAT", secondHalf), Iend()}),
         2,
         1,
         2,
         {10, 20, 30, 40, 50, 60}},
        {"one pixel", SimplePng(1, 1, 6, {9, 8, 7, 6}), 1, 1, 6, {9, 8, 7, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded d = Decode(c.png);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.width, c.width);
        EXPECT_EQ(d.height, c.height);
        EXPECT_EQ(d.colorType, c.colorType);
        EXPECT_EQ(d.pixels, c.pixels);
    }
}

TEST(PngCodec, TakesTheStreamInAnyPiecesAndStopsAfterTheEnd) {
    const Bytes png = SmallRgba();
    const Decoded whole = Decode(png);
    ASSERT_TRUE(whole.ok);
    const Bytes followed = Concat({png, {'m', 'o', 'r', 'e'}});
    for (std::int32_t piece : {1, 3, 13, 1000}) {
        SCOPED_TRACE(piece);
        MemoryReader reader(followed);
        reader.maxPiece = piece;
        const Decoded d = Decode(reader);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.pixels, whole.pixels);
        EXPECT_EQ(reader.pos, png.size()); // what follows the picture stays in the stream
    }
}

TEST(PngCodec, EveryTruncationFails) {
    const Bytes png = SmallRgba();
    for (std::size_t length = 0; length < png.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_FALSE(
            Decode(Bytes(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(length))).ok);
    }
}

TEST(PngCodec, BrokenFilesFail) {
    const Bytes rgb = {10, 20, 30, 40, 50, 60};
    const Bytes header = Ihdr(2, 1, 8, 2);
    const Bytes data = Idat(Scanlines(rgb, 6));
    Bytes badSignature = SimplePng(2, 1, 2, rgb);
    badSignature[1] = 'Q';
    Bytes shortHeader = HeaderData(2, 1, 8, 2);
    shortHeader.pop_back();
    Bytes badFilter = Scanlines(rgb, 6);
    badFilter[0] = 5;
    const struct {
        const char* name;
        Bytes png;
    } cases[] = {
        {"another format", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}},
        {"damaged signature", badSignature},
        {"header CRC", Png({ChunkWithBadCrc("IHDR", HeaderData(2, 1, 8, 2)), data, Iend()})},
        {"image data CRC", Png({header, ChunkWithBadCrc("IDAT", Zlib(Scanlines(rgb, 6))), Iend()})},
        {"end CRC", Png({header, data, ChunkWithBadCrc("IEND", {})})},
        {"ancillary chunk CRC", Png({header, ChunkWithBadCrc("tEXt", {'a', 0}), data, Iend()})},
        {"image data before the header", Png({data, header, Iend()})},
        {"header of 12 bytes", Png({Chunk("IHDR", shortHeader), data, Iend()})},
        {"second header", Png({header, header, data, Iend()})},
        {"chunk type not letters", Png({header, Chunk("tE?t", {}), data, Iend()})},
        {"no image data", Png({header, Iend()})},
        {"no end", Png({header, data})},
        {"image data not zlib", Png({header, Chunk("IDAT", {1, 2, 3, 4, 5, 6, 7, 8}), Iend()})},
        {"too few pixels", Png({Ihdr(2, 2, 8, 2), data, Iend()})},
        {"unknown filter", Png({header, Idat(badFilter), Iend()})},
        {"bit depth 7", Png({Ihdr(2, 1, 7, 2), data, Iend()})},
        {"colour type 5", Png({Ihdr(2, 1, 8, 5), data, Iend()})},
        {"palette picture without palette",
         Png({Ihdr(2, 1, 8, 3), Idat(Scanlines({0, 0}, 2)), Iend()})},
        {"unknown critical chunk", Png({header, Chunk("ZZZZ", {}), data, Iend()})},
        {"transparency chunk on an alpha picture",
         Png({Ihdr(1, 1, 8, 6), Chunk("tRNS", {0, 1}), Idat(Scanlines({1, 2, 3, 4}, 4)), Iend()})},
        {"width 0", Png({Ihdr(0, 1, 8, 2), data, Iend()})},
        {"height 0", Png({Ihdr(2, 0, 8, 2), data, Iend()})},
        {"width beyond 31 bits", Png({Ihdr(0x80000000u, 1, 8, 2), data, Iend()})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Decode(c.png).ok);
    }
}

TEST(PngCodec, HostileSizesAreRefusedBeforeAnythingLarge) {
    const Bytes tinyData = Idat(Scanlines({1, 2, 3, 4}, 4));
    const struct {
        const char* name;
        Bytes png;
        std::size_t bytesRead; // 0: not checked
    } cases[] = {
        // Refused at the header: nothing behind it is read.
        {"31-bit square", Png({Ihdr(0x7FFFFFFF, 0x7FFFFFFF, 8, 6), tinyData, Iend()}), 8 + 25},
        {"one row over 64 megapixels", Png({Ihdr(8192, 8193, 8, 6), tinyData, Iend()}), 8 + 25},
        {"64 megapixels plus one in a single row", Png({Ihdr(67108865, 1, 8, 6), tinyData, Iend()}),
         8 + 25},
        // Refused at the chunk header: its promised data is never waited for.
        {"chunk length of 32 bits",
         Png({Ihdr(1, 1, 8, 6), ChunkWithLength(0xFFFFFFFFu, "IDAT", {}), Iend()}), 8 + 25 + 8},
        {"chunk longer than the file limit",
         Png({Ihdr(1, 1, 8, 6), ChunkWithLength(0x7FFFFFFFu, "IDAT", {}), Iend()}), 8 + 25 + 8},
        // Accepted size, but the data cannot fill it.
        {"64 megapixels from a few bytes", Png({Ihdr(8192, 8192, 8, 6), tinyData, Iend()}), 0},
        {"chunk of 60 MB on a short stream",
         Png({Ihdr(1, 1, 8, 6), ChunkWithLength(60u << 20, "IDAT", {1, 2, 3})}), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryReader reader(c.png);
        EXPECT_FALSE(Decode(reader).ok);
        if (c.bytesRead != 0) {
            EXPECT_EQ(reader.pos, c.bytesRead);
        }
    }
}

namespace {

// A valid start followed by image data chunks without end.
struct EndlessStream {
    Bytes start = Png({Ihdr(64, 64, 8, 6)});
    Bytes chunk = Chunk("IDAT", Bytes(1 << 20, 0));
    std::uint64_t delivered = 0;
};

std::int32_t PNGIO_CALL ReadEndless(void* user, void* buffer, std::int32_t count) {
    auto& s = *static_cast<EndlessStream*>(user);
    auto* out = static_cast<std::uint8_t*>(buffer);
    for (std::int32_t i = 0; i < count; ++i, ++s.delivered) {
        out[i] = s.delivered < s.start.size()
                     ? s.start[s.delivered]
                     : s.chunk[(s.delivered - s.start.size()) % s.chunk.size()];
    }
    return count;
}

} // namespace

TEST(PngCodec, AnEndlessStreamIsCutOffAtTheFileLimit) {
    EndlessStream stream;
    PngImageInfo info{};
    EXPECT_FALSE(pngio::ReadPng(&info, ReadEndless, &stream));
    EXPECT_TRUE(IsEmptyRecord(info));
    EXPECT_GT(stream.delivered, std::uint64_t(pngio::kMaxFileBytes) - stream.chunk.size());
    EXPECT_LE(stream.delivered, std::uint64_t(pngio::kMaxFileBytes));
}

namespace {

struct Overclaim {
    MemoryReader reader;
    int calls = 0;
};

std::int32_t PNGIO_CALL ReadOverclaiming(void* user, void* buffer, std::int32_t count) {
    auto& o = *static_cast<Overclaim*>(user);
    const std::int32_t got = ReadMemory(&o.reader, buffer, count);
    return ++o.calls > 1 ? got + 1 : got;
}

} // namespace

TEST(PngCodec, MisbehavingCallbacksFail) {
    const Bytes png = SmallRgba();
    for (std::int32_t answer : {0, -1, -100000, 0x7FFFFFFF}) {
        SCOPED_TRACE(answer);
        MemoryReader reader(png);
        reader.misbehave = true;
        reader.answer = answer;
        EXPECT_FALSE(Decode(reader).ok);
    }
    // A callback that claims one byte more than asked, once the signature is in.
    Overclaim overclaim{MemoryReader(png)};
    PngImageInfo info{};
    EXPECT_FALSE(pngio::ReadPng(&info, ReadOverclaiming, &overclaim));
    EXPECT_TRUE(IsEmptyRecord(info));

    MemoryReader reader(png);
    EXPECT_FALSE(pngio::ReadPng(&info, nullptr, &reader));
    EXPECT_FALSE(pngio::ReadPng(nullptr, ReadMemory, &reader));
}

TEST(PngCodec, FreeingLeavesAnEmptyRecordAndIgnoresOne) {
    PngImageInfo info{};
    pngio::FreePng(&info);
    EXPECT_TRUE(IsEmptyRecord(info));
    pngio::FreePng(nullptr);

    const Bytes png = SmallRgba();
    MemoryReader reader(png);
    ASSERT_TRUE(pngio::ReadPng(&info, ReadMemory, &reader));
    pngio::FreePng(&info);
    EXPECT_TRUE(IsEmptyRecord(info));
    pngio::FreePng(&info); // twice does nothing more
}

TEST(PngCodec, SizeLimit) {
    const struct {
        std::uint64_t width, height;
        bool accepted;
    } cases[] = {
        {1, 1, true},           {8192, 8192, true},     {8192, 8193, false},
        {67108864, 1, true},    {1, 67108864, true},    {67108865, 1, false},
        {0, 1, false},          {1, 0, false},          {0x7FFFFFFF, 0x7FFFFFFF, false},
        {1ull << 32, 1, false}, {1ull << 63, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        EXPECT_EQ(pngio::IsAcceptedSize(c.width, c.height), c.accepted);
    }
}

TEST(PngCodec, WrittenPicturesReadBackExactly) {
    for (std::uint32_t colorType : {2u, 6u}) {
        SCOPED_TRACE(colorType);
        const std::uint32_t channels = colorType == 6 ? 4 : 3;
        PngImageInfo info{};
        info.width = 3;
        info.height = 2;
        info.colorType = colorType;
        ASSERT_TRUE(pngio::AllocatePng(&info));
        EXPECT_EQ(info.bitDepth, 8u);
        EXPECT_EQ(info.rowBytes, 3 * channels);
        Bytes expected;
        for (std::uint32_t r = 0; r < 2; ++r) {
            for (std::uint32_t i = 0; i < info.rowBytes; ++i) {
                EXPECT_EQ(info.rows[r][i], 0) << "fresh rows are zeroed";
                info.rows[r][i] = static_cast<std::uint8_t>(40 * r + 7 * i + 1);
                expected.push_back(info.rows[r][i]);
            }
        }
        MemoryWriter writer;
        writer.maxPiece = 5;
        ASSERT_TRUE(pngio::WritePng(&info, WriteMemory, &writer));
        pngio::FreePng(&info);

        const Decoded d = Decode(writer.bytes);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.width, 3u);
        EXPECT_EQ(d.height, 2u);
        EXPECT_EQ(d.colorType, colorType);
        EXPECT_EQ(d.pixels, expected);
    }
}

TEST(PngCodec, WritesRowsFromAnywhere) {
    std::uint8_t bottom[3] = {4, 5, 6};
    std::uint8_t top[3] = {1, 2, 3};
    std::uint8_t* rows[2] = {top, bottom};
    const PngImageInfo info{1, 2, 8, 2, 3, rows};
    MemoryWriter writer;
    ASSERT_TRUE(pngio::WritePng(&info, WriteMemory, &writer));
    EXPECT_EQ(Decode(writer.bytes).pixels, (Bytes{1, 2, 3, 4, 5, 6}));
}

TEST(PngCodec, WritingFailsForRecordsItCannotEncodeAndStreamsThatStop) {
    std::uint8_t row[8] = {};
    std::uint8_t* rows[2] = {row, row};
    std::uint8_t* missingRow[2] = {row, nullptr};
    const struct {
        const char* name;
        PngImageInfo info;
        std::size_t capacity;
    } cases[] = {
        {"stream stops", {2, 2, 8, 6, 8, rows}, 10},
        {"stream takes nothing", {2, 2, 8, 6, 8, rows}, 0},
        {"palette", {2, 2, 8, 3, 8, rows}, SIZE_MAX},
        {"grey", {2, 2, 8, 0, 8, rows}, SIZE_MAX},
        {"16 bits", {2, 2, 16, 6, 8, rows}, SIZE_MAX},
        {"no rows", {2, 2, 8, 6, 8, nullptr}, SIZE_MAX},
        {"a row missing", {2, 2, 8, 6, 8, missingRow}, SIZE_MAX},
        {"rows shorter than the width", {2, 2, 8, 6, 7, rows}, SIZE_MAX},
        {"width 0", {0, 2, 8, 6, 8, rows}, SIZE_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryWriter writer;
        writer.capacity = c.capacity;
        EXPECT_FALSE(pngio::WritePng(&c.info, WriteMemory, &writer));
    }
    const PngImageInfo valid{2, 2, 8, 6, 8, rows};
    EXPECT_FALSE(pngio::WritePng(&valid, nullptr, nullptr));
    EXPECT_FALSE(pngio::WritePng(nullptr, WriteMemory, nullptr));
}

TEST(PngCodec, AllocationFailsForRecordsItCannotFill) {
    std::uint8_t* stale = reinterpret_cast<std::uint8_t*>(&stale);
    const struct {
        const char* name;
        std::uint32_t width, height, colorType;
    } cases[] = {
        {"palette", 2, 2, 3},
        {"grey with alpha", 2, 2, 4},
        {"width 0", 0, 2, 6},
        {"over 64 megapixels", 8193, 8192, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PngImageInfo info{c.width, c.height, 0, c.colorType, 0, &stale};
        EXPECT_FALSE(pngio::AllocatePng(&info));
        EXPECT_EQ(info.rows, nullptr);
    }
    EXPECT_FALSE(pngio::AllocatePng(nullptr));
}

#ifndef _WIN32
// The program's own pictures, as their tools wrote them.
TEST(PngCodec, DecodesTheResourcePictures) {
    namespace fs = std::filesystem;
    int count = 0;
    for (const auto& entry : fs::directory_iterator(KV_RESOURCE_DIR)) {
        if (entry.path().extension() != ".png")
            continue;
        SCOPED_TRACE(entry.path().string());
        std::ifstream file(entry.path(), std::ios::binary);
        const Bytes png{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        ASSERT_GE(png.size(), 24u);
        const Decoded d = Decode(png);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.width,
                  (std::uint32_t(png[16]) << 24) | (png[17] << 16) | (png[18] << 8) | png[19]);
        EXPECT_EQ(d.height,
                  (std::uint32_t(png[20]) << 24) | (png[21] << 16) | (png[22] << 8) | png[23]);
        ++count;
    }
    // The folder is part of the repository: finding no picture there is a fault, not a
    // reason to skip.
    EXPECT_GT(count, 0) << "no pictures in " << KV_RESOURCE_DIR;
}
#endif
