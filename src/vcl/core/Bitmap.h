#pragma once
// TBitmap: a picture of 24 or 32 bits per pixel with row access.
//   24 bits: B, G, R per pixel. 32 bits: B, G, R, A per pixel, straight alpha.
//   ScanLine(0) is the top row. A new 32-bit bitmap's pixels are (0, 0, 0, 0).
// Changing the size keeps the pixels that remain inside and clears the new ones; changing
// the pixel format converts the pixels (24 to 32 bits gives alpha 0). OnChange fires
// after every change of size, format or content that goes through the bitmap.

#include "vcl/core/Color.h"
#include "vcl/core/Method.h"
#include "vcl/core/Persistent.h"
#include "vcl/core/PixelBuffer.h"

#include <memory>
#include <string>

namespace vcl {

enum TPixelFormat {
    pfDevice,
    pf1bit,
    pf4bit,
    pf8bit,
    pf15bit,
    pf16bit,
    pf24bit,
    pf32bit,
    pfCustom
};

enum TTransparentMode { tmAuto, tmFixed };

// The flag the automatic transparent colour carries beside its RGB value.
constexpr TColor kAutoTransparentFlag = 0x02000000;

// Whatever keeps a bitmap's pixel memory in use from outside (the window side's canvas
// selects it into a device context) and must let go before the memory is replaced.
class BitmapMemoryUser {
public:
    virtual ~BitmapMemoryUser() = default;
    virtual void ReleaseBitmapMemory() = 0;
    // Called before the pixel memory is read or written through ScanLine, so that drawing
    // the platform may still hold back reaches the memory first.
    virtual void BeforePixelAccess() {}
};

class TBitmap : public TPersistent {
public:
    TBitmap();
    ~TBitmap() override;

    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    const char* ClassName() const override { return "TBitmap"; }

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    void SetWidth(int width) { SetSize(width, m_height); }
    void SetHeight(int height) { SetSize(m_width, height); }
    void SetSize(int width, int height);
    bool Empty() const { return m_width == 0 || m_height == 0; }

    // pfDevice, pf24bit and pf32bit are supported; pfDevice pixels are stored as 24 bits.
    // Any other format raises EInvalidGraphic.
    TPixelFormat GetPixelFormat() const { return m_pixelFormat; }
    void SetPixelFormat(TPixelFormat format);
    int BytesPerPixel() const { return m_pixelFormat == pf32bit ? 4 : 3; }
    int Stride() const;

    // The row's first byte. Raises EInvalidGraphic for a row outside the bitmap.
    unsigned char* ScanLine(int row);
    const unsigned char* ScanLine(int row) const;

    void Assign(const TPersistent* source) override;

    bool GetTransparent() const { return m_transparent; }
    void SetTransparent(bool transparent);
    TTransparentMode GetTransparentMode() const { return m_transparentMode; }
    void SetTransparentMode(TTransparentMode mode);
    // In tmAuto, the bottom-left pixel's colour with kAutoTransparentFlag (clDefault when
    // the bitmap is empty); in tmFixed, the colour last set.
    TColor GetTransparentColor() const;
    void SetTransparentColor(TColor color);

    const TNotifyEvent& GetOnChange() const { return m_onChange; }
    void SetOnChange(const TNotifyEvent& handler) { m_onChange = handler; }
    // Tells the bitmap its pixels were changed from outside (fires OnChange).
    void Changed();

    // The platform's handle of the pixel memory (an HBITMAP on Windows), or null.
    void* GetNativeHandle() const;

    // Registers the user of the memory (see BitmapMemoryUser), such as the window side's
    // canvas of the bitmap (vcl::GetBitmapCanvas); the bitmap owns it from then on.
    void SetMemoryUser(std::unique_ptr<BitmapMemoryUser> user);
    BitmapMemoryUser* GetMemoryUser() const { return m_memoryUser.get(); }

private:
    void Reallocate(int width, int height, TPixelFormat format);
    static int StorageBits(TPixelFormat format) { return format == pf32bit ? 32 : 24; }

    int m_width = 0;
    int m_height = 0;
    TPixelFormat m_pixelFormat = pfDevice;
    std::unique_ptr<PixelBuffer> m_buffer;
    bool m_transparent = false;
    TTransparentMode m_transparentMode = tmAuto;
    TColor m_transparentColor = clDefault;
    TNotifyEvent m_onChange;
    std::unique_ptr<BitmapMemoryUser> m_memoryUser;
};

} // namespace vcl
