#pragma once
// Stands in for the system's two layered-window functions while it lives: every call is
// written down with its arguments as they arrived, then passed on to the real function, so
// the windows are really layered as well. Window makers made while a recorder lives call it.

#include "gui/widget/LayeredFunctions.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace widgettest {

struct AttributesCall {
    HWND window;
    COLORREF key;
    BYTE alpha;
    DWORD flags;
};

struct UpdateCall {
    HWND window;
    HWND windowOfDC; // the window the destination DC belongs to
    POINT destination;
    SIZE size;
    DWORD sourceDCType;   // OBJ_MEMDC for a memory DC
    HGDIOBJ sourceBitmap; // what that DC had selected
    POINT source;
    COLORREF key;
    std::uint32_t blend; // BlendOp, BlendFlags, SourceConstantAlpha, AlphaFormat
    DWORD flags;
    // The picture handed over, when it is a 32-bit DIB section: B, G, R, A bytes as one
    // little-endian word per pixel, top row first, size.cx words a row.
    std::vector<std::uint32_t> pixels;
};

class LayeredRecorder {
public:
    LayeredRecorder() : m_real(gs::FindLayeredFunctions()), m_scope(Thunks()) { s_current = this; }
    ~LayeredRecorder() { s_current = nullptr; }
    LayeredRecorder(const LayeredRecorder&) = delete;
    LayeredRecorder& operator=(const LayeredRecorder&) = delete;

    std::vector<AttributesCall> attributes;
    std::vector<UpdateCall> updates;

    void Clear() {
        attributes.clear();
        updates.clear();
    }

private:
    static gs::LayeredFunctions Thunks() {
        gs::LayeredFunctions thunks;
        thunks.setLayeredWindowAttributes = &SetAttributes;
        thunks.updateLayeredWindow = &Update;
        return thunks;
    }

    static BOOL WINAPI SetAttributes(HWND window, COLORREF key, BYTE alpha, DWORD flags) {
        s_current->attributes.push_back({window, key, alpha, flags});
        return s_current->m_real.setLayeredWindowAttributes(window, key, alpha, flags);
    }

    static BOOL WINAPI Update(HWND window, HDC windowDC, POINT* destination, SIZE* size,
                              HDC sourceDC, POINT* source, COLORREF key, BLENDFUNCTION* blend,
                              DWORD flags) {
        UpdateCall call = {};
        call.window = window;
        call.windowOfDC = WindowFromDC(windowDC);
        call.destination = destination != nullptr ? *destination : POINT{-1, -1};
        call.size = size != nullptr ? *size : SIZE{-1, -1};
        call.sourceDCType = GetObjectType(sourceDC);
        call.sourceBitmap = GetCurrentObject(sourceDC, OBJ_BITMAP);
        call.source = source != nullptr ? *source : POINT{-1, -1};
        call.key = key;
        call.blend = static_cast<std::uint32_t>(blend->BlendOp) |
                     static_cast<std::uint32_t>(blend->BlendFlags) << 8 |
                     static_cast<std::uint32_t>(blend->SourceConstantAlpha) << 16 |
                     static_cast<std::uint32_t>(blend->AlphaFormat) << 24;
        call.flags = flags;
        call.pixels = PixelsOf(call.sourceBitmap);
        s_current->updates.push_back(call);
        return s_current->m_real.updateLayeredWindow(window, windowDC, destination, size, sourceDC,
                                                     source, key, blend, flags);
    }

    static std::vector<std::uint32_t> PixelsOf(HGDIOBJ bitmap) {
        DIBSECTION dib = {};
        if (bitmap == nullptr || GetObjectA(bitmap, sizeof(dib), &dib) != sizeof(dib) ||
            dib.dsBm.bmBitsPixel != 32 || dib.dsBm.bmBits == nullptr)
            return {};
        const int width = dib.dsBm.bmWidth;
        const int height = dib.dsBm.bmHeight;
        const auto* bits = static_cast<const std::uint32_t*>(dib.dsBm.bmBits);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < height; ++y) {
            // A bottom-up DIB (positive height) keeps its top row last.
            const int row = dib.dsBmih.biHeight < 0 ? y : height - 1 - y;
            std::copy(bits + static_cast<std::size_t>(row) * width,
                      bits + static_cast<std::size_t>(row + 1) * width,
                      pixels.begin() + static_cast<std::ptrdiff_t>(y) * width);
        }
        return pixels;
    }

    static inline LayeredRecorder* s_current = nullptr;
    gs::LayeredFunctions m_real;
    gs::ScopedLayeredFunctions m_scope;
};

} // namespace widgettest
