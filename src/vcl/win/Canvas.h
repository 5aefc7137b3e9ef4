#pragma once
// TCanvas: drawing on a device context with a font, a brush and a copy mode.
//
// GetHandle() returns the DC with the canvas's font and brush selected and its text colour
// set, so code that calls the platform directly (DrawTextA on Handle) draws with them.
// Changing Font or Brush takes effect at the next drawing operation or GetHandle().
//
// A plain TCanvas draws on a DC that someone lends it (SetHandle). The canvases of bitmaps
// and controls make their own DC on demand (see TBitmap::GetCanvas and the controls).
// A lent DC is given back as it was lent: the canvas saves the DC's state when it takes
// it and restores it (selected objects, colours, modes) when it lets go.

#include "vcl/core/Bitmap.h"
#include "vcl/core/Font.h"
#include "vcl/core/Persistent.h"
#include "vcl/core/Types.h"
#include "vcl/win/Brush.h"
#include "vcl/win/Handles.h"

#include <string>

namespace vcl {

// Raster operations for CopyMode.
constexpr DWORD cmBlackness = BLACKNESS;
constexpr DWORD cmDstInvert = DSTINVERT;
constexpr DWORD cmMergeCopy = MERGECOPY;
constexpr DWORD cmMergePaint = MERGEPAINT;
constexpr DWORD cmNotSrcCopy = NOTSRCCOPY;
constexpr DWORD cmNotSrcErase = NOTSRCERASE;
constexpr DWORD cmPatCopy = PATCOPY;
constexpr DWORD cmPatInvert = PATINVERT;
constexpr DWORD cmPatPaint = PATPAINT;
constexpr DWORD cmSrcAnd = SRCAND;
constexpr DWORD cmSrcCopy = SRCCOPY;
constexpr DWORD cmSrcErase = SRCERASE;
constexpr DWORD cmSrcInvert = SRCINVERT;
constexpr DWORD cmSrcPaint = SRCPAINT;
constexpr DWORD cmWhiteness = WHITENESS;

struct TSize {
    int cx = 0;
    int cy = 0;
};

// The platform's font for a TFont.
GdiFont CreateFontHandle(const TFont& font);

// A colour as GDI takes it: system colours looked up, the class library's flag bits gone.
COLORREF ColorToGdi(TColor color);

class TCanvas;

// The canvas that draws into the bitmap's own memory (a memory DC with its DIB section
// selected, so GDI and ScanLine see the same pixels), made on first use and owned by the
// bitmap.
TCanvas* GetBitmapCanvas(TBitmap* bitmap);

class TCanvas : public TPersistent {
public:
    TCanvas();
    ~TCanvas() override;

    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    const char* ClassName() const override { return "TCanvas"; }

    HDC GetHandle();
    // Lends the canvas a DC (null takes it back). The lender keeps owning the DC.
    void SetHandle(HDC dc);
    bool HandleAllocated() const { return m_dc != nullptr; }

    TFont* GetFont() { return &m_font; }
    void SetFont(const TFont* font) { m_font.Assign(font); }
    TBrush* GetBrush() { return &m_brush; }
    void SetBrush(const TBrush* brush) { m_brush.Assign(brush); }
    DWORD GetCopyMode() const { return m_copyMode; }
    void SetCopyMode(DWORD mode) { m_copyMode = mode; }

    // Fills with the brush (nothing for a clear brush).
    void FillRect(const TRect& rect);
    // Draws a one-pixel frame in the brush's colour.
    void FrameRect(const TRect& rect);
    // Copies (and scales) part of another canvas with CopyMode.
    void CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect);
    // Copies a bitmap unscaled with its top-left corner at (x, y). A bitmap marked
    // Transparent leaves its transparent colour out.
    void Draw(int x, int y, TBitmap* bitmap);
    // Copies a bitmap scaled into the rectangle.
    void StretchDraw(const TRect& rect, TBitmap* bitmap);

    void TextOut(int x, int y, const std::string& text);
    TSize TextExtent(const std::string& text);
    int TextWidth(const std::string& text) { return TextExtent(text).cx; }
    int TextHeight(const std::string& text) { return TextExtent(text).cy; }

    TColor GetPixel(int x, int y);
    void SetPixel(int x, int y, TColor color);

    // The part of the canvas that drawing can reach, in its own coordinates.
    TRect GetClipRect();

protected:
    // Called when a DC is needed and none is set; descendants lend themselves one here.
    virtual void CreateHandle() {}
    // Restores the DC to its state when it was lent and forgets it.
    void ReleaseHandle();
    // The DC the canvas draws on now, without making one.
    HDC CurrentHandle() const { return m_dc; }

private:
    void FontChanged(TObject* sender);
    void BrushChanged(TObject* sender);
    void RequireHandle();
    void RequireFont();
    void RequireBrush();
    void RequireAll();
    void DrawBitmap(const TRect& dest, TBitmap* bitmap);

    HDC m_dc = nullptr;
    TFont m_font;
    TBrush m_brush;
    DWORD m_copyMode = cmSrcCopy;

    GdiFont m_fontHandle;
    TFont m_fontHandleFace; // the face m_fontHandle was made from
    GdiBrush m_brushHandle;
    int m_savedState = 0; // the DC's state when it was lent
    bool m_fontValid = false;
    bool m_brushValid = false;
};

// Lends a canvas a DC for a scope and takes it back at the end.
class CanvasHandleScope {
public:
    CanvasHandleScope(TCanvas* canvas, HDC dc) : m_canvas(canvas) { m_canvas->SetHandle(dc); }
    ~CanvasHandleScope() { m_canvas->SetHandle(nullptr); }
    CanvasHandleScope(const CanvasHandleScope&) = delete;
    CanvasHandleScope& operator=(const CanvasHandleScope&) = delete;

private:
    TCanvas* m_canvas;
};

} // namespace vcl
