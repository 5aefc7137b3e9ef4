#include "pngio/PngCodec.h"

#include "pngio/PngFile.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace pngio {

namespace {

constexpr std::uint32_t kColorRgb = 2;
constexpr std::uint32_t kColorGreyAlpha = 4;
constexpr std::uint32_t kColorRgba = 6;

bool IsDeliveredType(std::uint32_t colorType) {
    return colorType == kColorRgb || colorType == kColorRgba;
}

std::uint32_t ChannelsOf(std::uint32_t colorType) {
    return colorType == kColorRgba ? 4 : 3;
}

// Fills the record with row pointers into `pixels`, which it owns from here on: rows[0]
// is the start of the pixel block, and FreePng releases both.
bool AttachRows(PngImageInfo& info, unsigned char* pixels, std::uint32_t width,
                std::uint32_t height, std::uint32_t colorType) {
    auto** rows = static_cast<unsigned char**>(std::malloc(sizeof(unsigned char*) * height));
    if (rows == nullptr)
        return false;
    const std::uint32_t rowBytes = width * ChannelsOf(colorType);
    for (std::uint32_t r = 0; r < height; ++r)
        rows[r] = pixels + std::size_t(r) * rowBytes;
    info = PngImageInfo{width, height, 8, colorType, rowBytes, rows};
    return true;
}

// Hands the encoder's output to the caller's callback, which may take it in pieces.
struct WriteTarget {
    PngWriteCallback write;
    void* user;
    bool ok;
};

void WriteToCallback(void* context, void* data, int size) {
    auto& target = *static_cast<WriteTarget*>(context);
    const auto* p = static_cast<const unsigned char*>(data);
    while (target.ok && size > 0) {
        const std::int32_t written = target.write(target.user, p, size);
        if (written <= 0 || written > size) {
            target.ok = false;
            return;
        }
        p += written;
        size -= written;
    }
}

} // namespace

bool IsAcceptedSize(std::uint64_t width, std::uint64_t height) {
    return width >= 1 && height >= 1 && width <= kMaxPixels && height <= kMaxPixels &&
           width * height <= kMaxPixels;
}

bool ReadPng(PngImageInfo* info, PngReadCallback read, void* user) noexcept {
    if (info == nullptr)
        return false;
    *info = PngImageInfo{};
    try {
        PngFile file;
        if (!ReadPngFile(read, user, file))
            return false;
        // Transparency in any form (an alpha channel, or a tRNS chunk for grey, palette
        // and truecolour pictures) comes back as RGBA, everything else as RGB.
        const bool alpha = file.colorType == kColorGreyAlpha || file.colorType == kColorRgba ||
                           file.hasTransparency;
        const std::uint32_t colorType = alpha ? kColorRgba : kColorRgb;
        int width = 0;
        int height = 0;
        int channelsInFile = 0;
        unsigned char* pixels = stbi_load_from_memory(
            file.bytes.data(), static_cast<int>(file.bytes.size()), &width, &height,
            &channelsInFile, static_cast<int>(ChannelsOf(colorType)));
        if (pixels == nullptr)
            return false;
        if (static_cast<std::uint32_t>(width) != file.width ||
            static_cast<std::uint32_t>(height) != file.height ||
            !AttachRows(*info, pixels, file.width, file.height, colorType)) {
            stbi_image_free(pixels);
            return false;
        }
        return true;
    } catch (...) {
        // Out of memory while reading the file.
        return false;
    }
}

bool WritePng(const PngImageInfo* info, PngWriteCallback write, void* user) noexcept {
    if (info == nullptr || write == nullptr || info->rows == nullptr || info->bitDepth != 8 ||
        !IsDeliveredType(info->colorType) || !IsAcceptedSize(info->width, info->height))
        return false;
    const std::uint32_t rowBytes = info->width * ChannelsOf(info->colorType);
    if (info->rowBytes < rowBytes)
        return false;
    try {
        // The rows may live anywhere; the encoder takes one block.
        std::vector<unsigned char> pixels(std::size_t(rowBytes) * info->height);
        for (std::uint32_t r = 0; r < info->height; ++r) {
            if (info->rows[r] == nullptr)
                return false;
            std::memcpy(pixels.data() + std::size_t(r) * rowBytes, info->rows[r], rowBytes);
        }
        WriteTarget target{write, user, true};
        if (!stbi_write_png_to_func(WriteToCallback, &target, static_cast<int>(info->width),
                                    static_cast<int>(info->height),
                                    static_cast<int>(ChannelsOf(info->colorType)), pixels.data(),
                                    static_cast<int>(rowBytes)))
            return false;
        return target.ok;
    } catch (...) {
        return false;
    }
}

void FreePng(PngImageInfo* info) noexcept {
    if (info == nullptr)
        return;
    if (info->rows != nullptr) {
        // The pixel block came from malloc, in stb_image or in AllocatePng.
        if (info->height > 0)
            std::free(info->rows[0]);
        std::free(info->rows);
    }
    *info = PngImageInfo{};
}

bool AllocatePng(PngImageInfo* info) noexcept {
    if (info == nullptr)
        return false;
    info->rows = nullptr;
    if (!IsAcceptedSize(info->width, info->height) || !IsDeliveredType(info->colorType))
        return false;
    const std::size_t size =
        std::size_t(info->width) * ChannelsOf(info->colorType) * std::size_t(info->height);
    auto* pixels = static_cast<unsigned char*>(std::calloc(size, 1));
    if (pixels == nullptr)
        return false;
    if (!AttachRows(*info, pixels, info->width, info->height, info->colorType)) {
        std::free(pixels);
        return false;
    }
    return true;
}

} // namespace pngio
