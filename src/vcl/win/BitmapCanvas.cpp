// The canvas of a TBitmap: a memory DC with the bitmap's DIB section selected, so GDI
// draws into the same memory that ScanLine walks.

#include "vcl/core/Exceptions.h"
#include "vcl/win/Canvas.h"

namespace vcl {

namespace {

class BitmapCanvas final : public TCanvas {
public:
    explicit BitmapCanvas(TBitmap* bitmap) : m_bitmap(bitmap) {}
    ~BitmapCanvas() override { FreeContext(); }

    // Gives the DIB back before the bitmap replaces or frees its memory.
    void FreeContext() {
        if (!m_memoryDC)
            return;
        ReleaseHandle();
        if (m_savedBitmap != nullptr)
            SelectObject(m_memoryDC.Get(), m_savedBitmap);
        m_savedBitmap = nullptr;
        m_memoryDC.Reset();
    }

    bool HasContext() const { return static_cast<bool>(m_memoryDC); }

protected:
    void CreateHandle() override {
        OwnedDC dc = CreateMemoryDC();
        if (!dc)
            throw EOutOfMemory("Out of system resources");
        HGDIOBJ dib = static_cast<HGDIOBJ>(m_bitmap->GetNativeHandle());
        m_savedBitmap = dib != nullptr ? SelectObject(dc.Get(), dib) : nullptr;
        m_memoryDC = std::move(dc);
        SetHandle(m_memoryDC.Get());
    }

private:
    TBitmap* m_bitmap;
    OwnedDC m_memoryDC;
    HGDIOBJ m_savedBitmap = nullptr;
};

class BitmapCanvasHolder final : public BitmapMemoryUser {
public:
    explicit BitmapCanvasHolder(TBitmap* bitmap) : m_canvas(bitmap) {}

    void ReleaseBitmapMemory() override { m_canvas.FreeContext(); }
    void BeforePixelAccess() override {
        // GDI may batch drawing; pixel code must see all of it.
        if (m_canvas.HasContext())
            GdiFlush();
    }

    TCanvas* Canvas() { return &m_canvas; }

private:
    BitmapCanvas m_canvas;
};

} // namespace

TCanvas* GetBitmapCanvas(TBitmap* bitmap) {
    if (bitmap->GetMemoryUser() == nullptr)
        bitmap->SetMemoryUser(std::make_unique<BitmapCanvasHolder>(bitmap));
    auto* holder = dynamic_cast<BitmapCanvasHolder*>(bitmap->GetMemoryUser());
    if (holder == nullptr)
        throw EInvalidOperation("Bitmap memory is in use elsewhere");
    return holder->Canvas();
}

} // namespace vcl
