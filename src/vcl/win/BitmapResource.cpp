#include "vcl/win/BitmapResource.h"

#include "vcl/core/Exceptions.h"
#include "vcl/win/Handles.h"

namespace vcl {

void LoadBitmapResource(TBitmap* bitmap, HINSTANCE instance, const std::string& name) {
    GdiBitmap loaded(static_cast<HBITMAP>(
        LoadImageA(instance, name.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    if (!loaded)
        throw EResNotFound("Resource " + name + " not found");
    BITMAP description = {};
    GetObjectA(loaded.Get(), sizeof(description), &description);
    const int width = description.bmWidth;
    const int height = description.bmHeight < 0 ? -description.bmHeight : description.bmHeight;
    const TPixelFormat format = description.bmBitsPixel == 32 ? pf32bit : pf24bit;

    TBitmap fresh;
    fresh.SetPixelFormat(format);
    fresh.SetSize(width, height);
    if (!fresh.Empty()) {
        // The rows come out top row first and padded as ours are, straight into the memory.
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = static_cast<WORD>(format == pf32bit ? 32 : 24);
        info.bmiHeader.biCompression = BI_RGB;
        WindowDC screen(nullptr);
        if (GetDIBits(screen.Get(), loaded.Get(), 0, static_cast<UINT>(height), fresh.ScanLine(0),
                      &info, DIB_RGB_COLORS) != height)
            throw EInvalidGraphic("Resource " + name + " is not a readable bitmap");
    }
    bitmap->Assign(&fresh);
}

} // namespace vcl
