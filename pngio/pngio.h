#pragma once
// The interface of pngio.dll, the program's PNG reader and writer.
//
// Exports (undecorated names, standard calling convention):
//   ReadPngEx(info, read, user)    decodes a PNG pulled through `read`; nonzero on success
//   WritePngEx(info, write, user)  encodes the rows of `info` as a PNG through `write`
//   FreePngData(info)              releases the rows that ReadPngEx or AllocatePngData made
//   AllocatePngData(info)          makes zeroed rows for info's width, height and colour type
//
// Decoded rows always hold 8-bit samples R, G, B, plus A when the colour type is 6. Every
// picture with transparency (an alpha channel or a tRNS chunk) comes back as colour type 6,
// every other one (grey, palette, truecolour, any bit depth) as colour type 2.

#include <cstddef>
#include <cstdint>

#ifdef _WIN32
#define PNGIO_CALL __stdcall
#else
#define PNGIO_CALL
#endif

extern "C" {

// The record the caller provides. In the 32-bit build it is 24 bytes with `rows` at offset
// 20; in the 64-bit build `rows` is a full pointer at offset 24 and the record 32 bytes.
struct PngImageInfo {
    std::uint32_t width;     // pixels per row
    std::uint32_t height;    // rows
    std::uint32_t bitDepth;  // bits per sample in `rows`: always 8
    std::uint32_t colorType; // 6: R, G, B, A per pixel; 2: R, G, B per pixel
    std::uint32_t rowBytes;  // bytes per row: width times 4 or 3
    unsigned char** rows;    // `height` row pointers, top row first, into one pixel block
};

// Reads up to `count` bytes into `buffer`; returns the number read, 0 at the end of the
// stream, a negative number on an error.
typedef std::int32_t(PNGIO_CALL* PngReadCallback)(void* user, void* buffer, std::int32_t count);
// Writes `count` bytes from `buffer`; returns the number written.
typedef std::int32_t(PNGIO_CALL* PngWriteCallback)(void* user, const void* buffer,
                                                   std::int32_t count);

typedef std::int32_t(PNGIO_CALL* ReadPngExProc)(PngImageInfo* info, PngReadCallback read,
                                                void* user);
typedef std::int32_t(PNGIO_CALL* WritePngExProc)(const PngImageInfo* info, PngWriteCallback write,
                                                 void* user);
typedef void(PNGIO_CALL* FreePngDataProc)(PngImageInfo* info);
typedef std::int32_t(PNGIO_CALL* AllocatePngDataProc)(PngImageInfo* info);

} // extern "C"

static_assert(offsetof(PngImageInfo, width) == 0, "width at offset 0");
static_assert(offsetof(PngImageInfo, height) == 4, "height at offset 4");
static_assert(offsetof(PngImageInfo, colorType) == 12, "colour type at offset 12");
static_assert(offsetof(PngImageInfo, rows) == (sizeof(void*) == 4 ? 20 : 24),
              "rows right after rowBytes, naturally aligned");
static_assert(sizeof(PngImageInfo) == (sizeof(void*) == 4 ? 24 : 32), "no trailing fields");
