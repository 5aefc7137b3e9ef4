#include "vcl/win/Canvas.h"

#include "vcl/core/Exceptions.h"

#include <cstring>

namespace vcl {

namespace {

BYTE QualityOf(TFontQuality quality) {
    switch (quality) {
    case fqDraft:
        return DRAFT_QUALITY;
    case fqProof:
        return PROOF_QUALITY;
    case fqNonAntialiased:
        return NONANTIALIASED_QUALITY;
    case fqAntialiased:
        return ANTIALIASED_QUALITY;
    case fqClearType:
        return CLEARTYPE_QUALITY;
    case fqClearTypeNatural:
        return CLEARTYPE_NATURAL_QUALITY;
    case fqDefault:
        break;
    }
    return DEFAULT_QUALITY;
}

BYTE PitchOf(TFontPitch pitch) {
    switch (pitch) {
    case fpVariable:
        return VARIABLE_PITCH;
    case fpFixed:
        return FIXED_PITCH;
    case fpDefault:
        break;
    }
    return DEFAULT_PITCH;
}

RECT ToRECT(const TRect& r) {
    return RECT{r.Left, r.Top, r.Right, r.Bottom};
}

} // namespace

GdiFont CreateFontHandle(const TFont& font) {
    LOGFONTA log = {};
    log.lfHeight = font.GetHeight();
    log.lfWeight = font.GetStyle().Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    log.lfItalic = font.GetStyle().Contains(fsItalic) ? TRUE : FALSE;
    log.lfUnderline = font.GetStyle().Contains(fsUnderline) ? TRUE : FALSE;
    log.lfStrikeOut = font.GetStyle().Contains(fsStrikeOut) ? TRUE : FALSE;
    log.lfCharSet = static_cast<BYTE>(font.GetCharset());
    log.lfOutPrecision = OUT_DEFAULT_PRECIS;
    log.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    log.lfQuality = QualityOf(font.GetQuality());
    log.lfPitchAndFamily = PitchOf(font.GetPitch());
    const std::string& name = font.GetName();
    const std::size_t length = name.size() < LF_FACESIZE - 1 ? name.size() : LF_FACESIZE - 1;
    std::memcpy(log.lfFaceName, name.data(), length);
    return GdiFont(CreateFontIndirectA(&log));
}

COLORREF ColorToGdi(TColor color) {
    return static_cast<COLORREF>(ColorToRGB(color)) & 0x00FFFFFF;
}

TCanvas::TCanvas() {
    m_font.SetOnChange(TNotifyEvent(this, &TCanvas::FontChanged));
    m_brush.SetOnChange(TNotifyEvent(this, &TCanvas::BrushChanged));
}

TCanvas::~TCanvas() {
    ReleaseHandle();
}

HDC TCanvas::GetHandle() {
    RequireAll();
    return m_dc;
}

void TCanvas::SetHandle(HDC dc) {
    if (dc == m_dc)
        return;
    ReleaseHandle();
    if (dc != nullptr) {
        m_dc = dc;
        m_savedState = SaveDC(dc);
    }
}

void TCanvas::ReleaseHandle() {
    // Restoring the DC also takes the canvas's font and brush out of it, so they may go.
    if (m_dc != nullptr && m_savedState != 0)
        RestoreDC(m_dc, m_savedState);
    m_dc = nullptr;
    m_savedState = 0;
    m_fontValid = false;
    m_brushValid = false;
}

void TCanvas::FontChanged(TObject*) {
    m_fontValid = false;
}

void TCanvas::BrushChanged(TObject*) {
    m_brushValid = false;
}

void TCanvas::RequireHandle() {
    if (m_dc == nullptr)
        CreateHandle();
    if (m_dc == nullptr)
        throw EInvalidOperation("Canvas does not allow drawing");
}

void TCanvas::RequireFont() {
    RequireHandle();
    if (m_fontValid)
        return;
    if (!m_fontHandle || !m_font.SameFace(m_fontHandleFace)) {
        GdiFont fresh = CreateFontHandle(m_font);
        if (fresh) {
            SelectObject(m_dc, fresh.Get());
            // The old font is out of the DC now and can go.
            m_fontHandle = std::move(fresh);
            m_fontHandleFace.Assign(&m_font);
        }
    } else {
        SelectObject(m_dc, m_fontHandle.Get());
    }
    SetTextColor(m_dc, ColorToGdi(m_font.GetColor()));
    m_fontValid = true;
}

void TCanvas::RequireBrush() {
    RequireHandle();
    if (m_brushValid)
        return;
    HGDIOBJ brush = nullptr;
    GdiBrush fresh;
    if (m_brush.GetStyle() == bsSolid) {
        fresh = GdiBrush(CreateSolidBrush(ColorToGdi(m_brush.GetColor())));
        brush = fresh.Get();
    } else {
        brush = GetStockObject(NULL_BRUSH);
    }
    SelectObject(m_dc, brush);
    m_brushHandle = std::move(fresh);
    if (m_brush.GetStyle() == bsSolid) {
        SetBkColor(m_dc, ColorToGdi(m_brush.GetColor()));
        SetBkMode(m_dc, OPAQUE);
    } else {
        SetBkMode(m_dc, TRANSPARENT);
    }
    m_brushValid = true;
}

void TCanvas::RequireAll() {
    RequireFont();
    RequireBrush();
}

void TCanvas::FillRect(const TRect& rect) {
    RequireAll();
    if (m_brush.GetStyle() == bsClear)
        return;
    const RECT r = ToRECT(rect);
    ::FillRect(m_dc, &r, m_brushHandle.Get());
}

void TCanvas::FrameRect(const TRect& rect) {
    RequireAll();
    if (m_brush.GetStyle() == bsClear)
        return;
    const RECT r = ToRECT(rect);
    ::FrameRect(m_dc, &r, m_brushHandle.Get());
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect) {
    if (source == nullptr)
        return;
    RequireAll();
    HDC from = source->GetHandle();
    if (dest.Width() == sourceRect.Width() && dest.Height() == sourceRect.Height()) {
        BitBlt(m_dc, dest.Left, dest.Top, dest.Width(), dest.Height(), from, sourceRect.Left,
               sourceRect.Top, m_copyMode);
        return;
    }
    const int previousMode = SetStretchBltMode(m_dc, COLORONCOLOR);
    StretchBlt(m_dc, dest.Left, dest.Top, dest.Width(), dest.Height(), from, sourceRect.Left,
               sourceRect.Top, sourceRect.Width(), sourceRect.Height(), m_copyMode);
    SetStretchBltMode(m_dc, previousMode);
}

void TCanvas::DrawBitmap(const TRect& dest, TBitmap* bitmap) {
    if (bitmap == nullptr || bitmap->Empty() || dest.IsEmpty())
        return;
    RequireAll();
    HDC from = vcl::GetBitmapCanvas(bitmap)->GetHandle();
    const int width = bitmap->GetWidth();
    const int height = bitmap->GetHeight();
    if (bitmap->GetTransparent()) {
        // gdi32's own: the image library's TransparentBlt only forwards to it, and is one
        // library fewer to load at start.
        GdiTransparentBlt(m_dc, dest.Left, dest.Top, dest.Width(), dest.Height(), from, 0, 0, width,
                          height, ColorToGdi(bitmap->GetTransparentColor()));
        return;
    }
    if (dest.Width() == width && dest.Height() == height) {
        BitBlt(m_dc, dest.Left, dest.Top, width, height, from, 0, 0, m_copyMode);
        return;
    }
    const int previousMode = SetStretchBltMode(m_dc, COLORONCOLOR);
    StretchBlt(m_dc, dest.Left, dest.Top, dest.Width(), dest.Height(), from, 0, 0, width, height,
               m_copyMode);
    SetStretchBltMode(m_dc, previousMode);
}

void TCanvas::Draw(int x, int y, TBitmap* bitmap) {
    if (bitmap == nullptr)
        return;
    DrawBitmap(Bounds(x, y, bitmap->GetWidth(), bitmap->GetHeight()), bitmap);
}

void TCanvas::StretchDraw(const TRect& rect, TBitmap* bitmap) {
    DrawBitmap(rect, bitmap);
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
    RequireAll();
    ::TextOutA(m_dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

TSize TCanvas::TextExtent(const std::string& text) {
    RequireAll();
    SIZE size = {};
    GetTextExtentPoint32A(m_dc, text.c_str(), static_cast<int>(text.size()), &size);
    return TSize{size.cx, size.cy};
}

TColor TCanvas::GetPixel(int x, int y) {
    RequireHandle();
    return static_cast<TColor>(::GetPixel(m_dc, x, y));
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    RequireHandle();
    ::SetPixelV(m_dc, x, y, ColorToGdi(color));
}

TRect TCanvas::GetClipRect() {
    RequireHandle();
    RECT r = {};
    ::GetClipBox(m_dc, &r);
    return Rect(r.left, r.top, r.right, r.bottom);
}

} // namespace vcl
