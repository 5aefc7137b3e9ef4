#include "gui/Painter/TextPainter.h"

#include "gui/Painter/Filter.h"
#include "gui/graphics/canvas.h"
#include "gui/graphics/image.h"

#include <algorithm>

namespace gs {

using vcl::clBlack;
using vcl::clWhite;
using vcl::TFont;
using vcl::TPoint;

namespace {

// Glow settings are bytes over 255, with 1/255 in extended precision as in the blends.
constexpr long double kOneOver255 = 1.0L / 255.0L;

const char* OrEmpty(const char* text) {
    return text != nullptr ? text : "";
}
const wchar_t* OrEmpty(const wchar_t* text) {
    return text != nullptr ? text : L"";
}

int CallDrawText(HDC dc, const char* text, RECT* rect, UINT format) {
    return DrawTextA(dc, OrEmpty(text), -1, rect, format);
}
int CallDrawText(HDC dc, const wchar_t* text, RECT* rect, UINT format) {
    return DrawTextW(dc, OrEmpty(text), -1, rect, format);
}

RECT ToRECT(const TRect& r) {
    return RECT{r.Left, r.Top, r.Right, r.Bottom};
}

TRect FromRECT(const RECT& r) {
    return vcl::Rect(r.left, r.top, r.right, r.bottom);
}

// The part of the rectangle that lies inside the bitmap.
TRect InsideBitmap(const TRect& rect, const TBitmap* bitmap) {
    return vcl::Rect(std::max(rect.Left, 0), std::max(rect.Top, 0),
                     std::min(rect.Right, bitmap->GetWidth()),
                     std::min(rect.Bottom, bitmap->GetHeight()));
}

// Gives the font its colour back when the scope ends, also when an exception passes.
class FontColorScope {
public:
    explicit FontColorScope(TFont* font) : m_font(font), m_color(font->GetColor()) {}
    ~FontColorScope() { m_font->SetColor(m_color); }
    FontColorScope(const FontColorScope&) = delete;
    FontColorScope& operator=(const FontColorScope&) = delete;

    TColor Saved() const { return m_color; }

private:
    TFont* m_font;
    TColor m_color;
};

// A coverage mask is read as luminance: sub-pixel (ClearType) rendering would give it
// coloured fringes, so masks are drawn in grey anti-aliasing whatever the font asks for.
class MaskQualityScope {
public:
    explicit MaskQualityScope(TFont* font) : m_font(font), m_quality(font->GetQuality()) {
        m_font->SetQuality(vcl::fqAntialiased);
    }
    ~MaskQualityScope() { m_font->SetQuality(m_quality); }
    MaskQualityScope(const MaskQualityScope&) = delete;
    MaskQualityScope& operator=(const MaskQualityScope&) = delete;

private:
    TFont* m_font;
    vcl::TFontQuality m_quality;
};

// Hands a filter back to its factory when the scope ends.
class FilterLease {
public:
    FilterLease(FilterFactory* factory, NeighborWeightedFilter* filter)
        : m_factory(factory), m_filter(filter) {}
    ~FilterLease() { m_factory->ReleaseFilter(m_filter); }
    FilterLease(const FilterLease&) = delete;
    FilterLease& operator=(const FilterLease&) = delete;

    const NeighborWeightedFilter& Get() const { return *m_filter; }

private:
    FilterFactory* m_factory;
    NeighborWeightedFilter* m_filter;
};

template <typename Char>
int DrawPlainTextOf(TCanvas* canvas, const Char* text, const TRect& rect, UINT format) {
    RECT r = ToRECT(rect);
    HDC dc = canvas->GetHandle();
    SetBkMode(dc, TRANSPARENT);
    return CallDrawText(dc, text, &r, format);
}

template <typename Char>
void PaintAlphaTextOf(TBitmap* bitmap, const Char* text, const TRect& rect, UINT format) {
    TCanvas* canvas = vcl::GetBitmapCanvas(bitmap);
    TFont* font = canvas->GetFont();
    const TColor color = font->GetColor();
    canvas->GetBrush()->SetColor(clBlack);
    font->SetColor(clWhite);
    const TRect inside = InsideBitmap(rect, bitmap);
    if (inside.IsEmpty())
        return;
    // White anti-aliased text on black: its luminance is the text's coverage.
    canvas->FillRect(rect);
    {
        MaskQualityScope quality(font);
        DrawPlainTextOf(canvas, text, rect, format);
    }
    PlaneHolder coverage(LuminancePlane(bitmap, inside), inside.Height());
    canvas->GetBrush()->SetColor(color);
    canvas->FillRect(inside);
    ApplyAlphaPlane(bitmap, inside, coverage.Get());
}

template <typename Char>
void PaintPlainOnCanvas(TCanvas* canvas, const Char* text, const TRect& rect, UINT format,
                        bool alpha) {
    if (!alpha) {
        DrawPlainTextOf(canvas, text, rect, format);
        return;
    }
    if (rect.IsEmpty())
        return;
    auto layer = NewTextBitmap(canvas, rect);
    PaintAlphaTextOf(layer.get(), text, vcl::Rect(0, 0, rect.Width(), rect.Height()), format);
    CopyBitmapToCanvas(canvas, rect, layer.get(), vcl::Point(0, 0));
}

template <typename Char>
void PaintPlainOnBitmap(TBitmap* bitmap, const Char* text, const TRect& rect, UINT format,
                        bool alpha) {
    if (alpha)
        PaintAlphaTextOf(bitmap, text, rect, format);
    else
        DrawPlainTextOf(vcl::GetBitmapCanvas(bitmap), text, rect, format);
}

template <typename Char>
int MeasurePlain(TCanvas* canvas, const Char* text, TRect& rect, UINT format) {
    RECT r = ToRECT(rect);
    const int result = CallDrawText(canvas->GetHandle(), text, &r, format | DT_CALCRECT);
    rect = FromRECT(r);
    return result;
}

} // namespace

// TTextPainter

void TTextPainter::PaintText(TCanvas* canvas, const char* text, const TRect& rect, UINT format,
                             bool alpha) {
    PaintPlainOnCanvas(canvas, text, rect, format, alpha);
}

void TTextPainter::PaintText(TCanvas* canvas, const wchar_t* text, const TRect& rect, UINT format,
                             bool alpha) {
    PaintPlainOnCanvas(canvas, text, rect, format, alpha);
}

void TTextPainter::PaintText(TBitmap* bitmap, const char* text, const TRect& rect, UINT format,
                             bool alpha) {
    PaintPlainOnBitmap(bitmap, text, rect, format, alpha);
}

void TTextPainter::PaintText(TBitmap* bitmap, const wchar_t* text, const TRect& rect, UINT format,
                             bool alpha) {
    PaintPlainOnBitmap(bitmap, text, rect, format, alpha);
}

int TTextPainter::CalcTextRect(TCanvas* canvas, const char* text, TRect& rect, UINT format) {
    return MeasurePlain(canvas, text, rect, format);
}

int TTextPainter::CalcTextRect(TCanvas* canvas, const wchar_t* text, TRect& rect, UINT format) {
    return MeasurePlain(canvas, text, rect, format);
}

// TRadiateTextPainter

TRadiateTextPainter::TRadiateTextPainter()
    : m_factory(std::make_unique<OuterGlowFilterFactory>()) {}

TRadiateTextPainter::~TRadiateTextPainter() = default;

// The text goes R pixels in from every side of a temporary of the rectangle's size, so
// that its glow has room all round; the glow replaces the mask and is then laid onto the
// target (blend mode) or copied there with its alpha (alpha mode). The glow covers the
// text's own pixels too: the text itself is not drawn.
template <typename Char>
void TRadiateTextPainter::PaintOnCanvas(TCanvas* canvas, const Char* text, const TRect& rect,
                                        UINT format, bool alpha) {
    if (rect.IsEmpty())
        return;
    const int r = static_cast<int>(m_radius);
    const int width = rect.Width();
    const int height = rect.Height();
    auto mask = NewMaskBitmap(canvas, rect);
    DrawPlainTextOf(vcl::GetBitmapCanvas(mask.get()), text, vcl::Rect(r, r, width - r, height - r),
                    format);
    PaintGlow(this, mask.get(), vcl::Rect(0, 0, width, height), canvas->GetFont()->GetColor());
    if (alpha)
        CopyBitmapToCanvas(canvas, rect, mask.get(), vcl::Point(0, 0));
    else
        BlendLayerOnCanvas(canvas, rect, mask.get(), vcl::Point(0, 0), 255);
}

template <typename Char>
void TRadiateTextPainter::PaintOnBitmap(TBitmap* bitmap, const Char* text, const TRect& rect,
                                        UINT format, bool alpha) {
    if (rect.IsEmpty())
        return;
    const int r = static_cast<int>(m_radius);
    TCanvas* canvas = vcl::GetBitmapCanvas(bitmap);
    if (alpha) {
        // Straight into the target: the mask in the rectangle, then its glow over it.
        canvas->GetBrush()->SetColor(clBlack);
        canvas->FillRect(rect);
        TFont* font = canvas->GetFont();
        FontColorScope color(font);
        font->SetColor(clWhite);
        {
            MaskQualityScope quality(font);
            DrawPlainTextOf(canvas, text,
                            vcl::Rect(rect.Left + r, rect.Top + r, rect.Right - r, rect.Bottom - r),
                            format);
        }
        PaintGlow(this, bitmap, rect, color.Saved());
        return;
    }
    const int width = rect.Width();
    const int height = rect.Height();
    auto mask = NewMaskBitmap(canvas, rect);
    DrawPlainTextOf(vcl::GetBitmapCanvas(mask.get()), text, vcl::Rect(r, r, width - r, height - r),
                    format);
    PaintGlow(this, mask.get(), vcl::Rect(0, 0, width, height), canvas->GetFont()->GetColor());
    // Blending makes the target a 24-bit bitmap.
    BlendLayerClipped(bitmap, rect, mask.get(), vcl::Point(0, 0), 255);
}

template <typename Char>
int TRadiateTextPainter::Measure(TCanvas* canvas, const Char* text, TRect& rect, UINT format) {
    const int result = TTextPainter::CalcTextRect(canvas, text, rect, format);
    if (rect.Width() > 0 && rect.Height() > 0) {
        const int margin = 2 * static_cast<int>(m_radius);
        rect.Right += margin;
        rect.Bottom += margin;
    }
    return result;
}

void TRadiateTextPainter::PaintText(TCanvas* canvas, const char* text, const TRect& rect,
                                    UINT format, bool alpha) {
    PaintOnCanvas(canvas, text, rect, format, alpha);
}

void TRadiateTextPainter::PaintText(TCanvas* canvas, const wchar_t* text, const TRect& rect,
                                    UINT format, bool alpha) {
    PaintOnCanvas(canvas, text, rect, format, alpha);
}

void TRadiateTextPainter::PaintText(TBitmap* bitmap, const char* text, const TRect& rect,
                                    UINT format, bool alpha) {
    PaintOnBitmap(bitmap, text, rect, format, alpha);
}

void TRadiateTextPainter::PaintText(TBitmap* bitmap, const wchar_t* text, const TRect& rect,
                                    UINT format, bool alpha) {
    PaintOnBitmap(bitmap, text, rect, format, alpha);
}

int TRadiateTextPainter::CalcTextRect(TCanvas* canvas, const char* text, TRect& rect, UINT format) {
    return Measure(canvas, text, rect, format);
}

int TRadiateTextPainter::CalcTextRect(TCanvas* canvas, const wchar_t* text, TRect& rect,
                                      UINT format) {
    return Measure(canvas, text, rect, format);
}

// TOuterGlowTextPainter

// Blend mode on a canvas: the text R pixels in from the rectangle's top-left, its glow text
// R + X and R + Y in. On a bitmap the text sits at the top-left and the glow text as on a
// canvas; centred text lands in the same place both ways.
template <typename Char>
void TOuterGlowTextPainter::PaintOnCanvas(TCanvas* canvas, const Char* text, const TRect& rect,
                                          UINT format, bool alpha) {
    const int r = static_cast<int>(GetRadius());
    const int x = m_radiationX;
    const int y = m_radiationY;
    if (!alpha) {
        TFont* font = canvas->GetFont();
        FontColorScope color(font);
        font->SetColor(m_glowColor);
        if (r != 0)
            TRadiateTextPainter::PaintText(
                canvas, text, vcl::Rect(rect.Left + x, rect.Top + y, rect.Right, rect.Bottom),
                format, false);
        font->SetColor(color.Saved());
        TTextPainter::PaintText(
            canvas, text,
            vcl::Rect(rect.Left + r, rect.Top + r, rect.Right - r - x, rect.Bottom - r - y), format,
            false);
        return;
    }
    const int width = rect.Width();
    const int height = rect.Height();
    if (r == 0) {
        TTextPainter::PaintText(
            canvas, text,
            vcl::Rect(rect.Left, rect.Top, rect.Left + width - x, rect.Top + height - y), format,
            true);
        return;
    }
    if (rect.IsEmpty())
        return;
    // The glow and the text each become a W x H layer; every text pixel with any coverage
    // then replaces the glow pixel under it.
    auto glow = NewClearBitmap(width, height);
    TFont* glowFont = vcl::GetBitmapCanvas(glow.get())->GetFont();
    glowFont->Assign(canvas->GetFont());
    glowFont->SetColor(m_glowColor);
    TRadiateTextPainter::PaintText(vcl::GetBitmapCanvas(glow.get()), text,
                                   vcl::Rect(x, y, width, height), format, true);
    auto plain = NewClearBitmap(width, height);
    vcl::GetBitmapCanvas(plain.get())->GetFont()->Assign(canvas->GetFont());
    TTextPainter::PaintText(vcl::GetBitmapCanvas(plain.get()), text,
                            vcl::Rect(0, 0, width - x, height - y), format, true);
    // A negative offset makes the text's rectangle larger than the layers.
    TPoint origin = vcl::Point(0, 0);
    const TRect overlay =
        ClipLayerRect(glow.get(), vcl::Rect(0, 0, width - x, height - y), plain.get(), origin);
    OverlayOpaquePixels(glow.get(), overlay, plain.get(), origin);
    CopyBitmapToCanvas(canvas, rect, glow.get(), vcl::Point(0, 0));
}

template <typename Char>
void TOuterGlowTextPainter::PaintOnBitmap(TBitmap* bitmap, const Char* text, const TRect& rect,
                                          UINT format, bool alpha) {
    const int r = static_cast<int>(GetRadius());
    const int x = m_radiationX;
    const int y = m_radiationY;
    TFont* font = vcl::GetBitmapCanvas(bitmap)->GetFont();
    const TRect textRect = vcl::Rect(rect.Left, rect.Top, rect.Right - x, rect.Bottom - y);
    const TRect glowRect = vcl::Rect(rect.Left + x, rect.Top + y, rect.Right, rect.Bottom);
    if (!alpha) {
        FontColorScope color(font);
        font->SetColor(m_glowColor);
        if (r != 0)
            TRadiateTextPainter::PaintText(bitmap, text, glowRect, format, false);
        font->SetColor(color.Saved());
        TTextPainter::PaintText(bitmap, text, textRect, format, false);
        return;
    }
    if (r == 0) {
        PaintAlphaTextOf(bitmap, text, textRect, format);
        return;
    }
    auto plain = NewClearBitmap(rect.Width(), rect.Height());
    vcl::GetBitmapCanvas(plain.get())->GetFont()->Assign(font);
    PaintAlphaTextOf(plain.get(), text, vcl::Rect(0, 0, textRect.Width(), textRect.Height()),
                     format);
    {
        FontColorScope color(font);
        font->SetColor(m_glowColor);
        TRadiateTextPainter::PaintText(bitmap, text, glowRect, format, true);
    }
    // Clipped to the target and to the text layer, which a negative offset or a rectangle
    // reaching out of the target would overrun.
    TPoint origin = vcl::Point(0, 0);
    const TRect overlay = ClipLayerRect(bitmap, textRect, plain.get(), origin);
    OverlayOpaquePixels(bitmap, overlay, plain.get(), origin);
}

template <typename Char>
int TOuterGlowTextPainter::Measure(TCanvas* canvas, const Char* text, TRect& rect, UINT format) {
    const int result = TRadiateTextPainter::CalcTextRect(canvas, text, rect, format);
    if (rect.Width() != 0 && rect.Height() != 0) {
        rect.Right += m_radiationX;
        rect.Bottom += m_radiationY;
    }
    return result;
}

void TOuterGlowTextPainter::PaintText(TCanvas* canvas, const char* text, const TRect& rect,
                                      UINT format, bool alpha) {
    PaintOnCanvas(canvas, text, rect, format, alpha);
}

void TOuterGlowTextPainter::PaintText(TCanvas* canvas, const wchar_t* text, const TRect& rect,
                                      UINT format, bool alpha) {
    PaintOnCanvas(canvas, text, rect, format, alpha);
}

void TOuterGlowTextPainter::PaintText(TBitmap* bitmap, const char* text, const TRect& rect,
                                      UINT format, bool alpha) {
    PaintOnBitmap(bitmap, text, rect, format, alpha);
}

void TOuterGlowTextPainter::PaintText(TBitmap* bitmap, const wchar_t* text, const TRect& rect,
                                      UINT format, bool alpha) {
    PaintOnBitmap(bitmap, text, rect, format, alpha);
}

int TOuterGlowTextPainter::CalcTextRect(TCanvas* canvas, const char* text, TRect& rect,
                                        UINT format) {
    return Measure(canvas, text, rect, format);
}

int TOuterGlowTextPainter::CalcTextRect(TCanvas* canvas, const wchar_t* text, TRect& rect,
                                        UINT format) {
    return Measure(canvas, text, rect, format);
}

// Free functions

TTextPainter* GetPlainTextPainter() {
    // Never destroyed: labels may still paint while the process ends.
    static TTextPainter* const painter = new TTextPainter();
    return painter;
}

int DrawPlainText(TCanvas* canvas, const char* text, const TRect& rect, UINT format) {
    return DrawPlainTextOf(canvas, text, rect, format);
}

int DrawPlainText(TCanvas* canvas, const wchar_t* text, const TRect& rect, UINT format) {
    return DrawPlainTextOf(canvas, text, rect, format);
}

void PaintAlphaText(TBitmap* bitmap, const char* text, const TRect& rect, UINT format) {
    PaintAlphaTextOf(bitmap, text, rect, format);
}

void PaintAlphaText(TBitmap* bitmap, const wchar_t* text, const TRect& rect, UINT format) {
    PaintAlphaTextOf(bitmap, text, rect, format);
}

std::unique_ptr<TBitmap> NewTextBitmap(TCanvas* canvas, const TRect& rect) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(vcl::pf32bit);
    bitmap->SetSize(rect.Width(), rect.Height());
    vcl::GetBitmapCanvas(bitmap.get())->GetFont()->Assign(canvas->GetFont());
    return bitmap;
}

std::unique_ptr<TBitmap> NewMaskBitmap(TCanvas* canvas, const TRect& rect) {
    auto bitmap = NewTextBitmap(canvas, rect);
    TCanvas* maskCanvas = vcl::GetBitmapCanvas(bitmap.get());
    maskCanvas->GetBrush()->SetColor(clBlack);
    maskCanvas->FillRect(vcl::Rect(0, 0, bitmap->GetWidth(), bitmap->GetHeight()));
    maskCanvas->GetFont()->SetColor(clWhite);
    maskCanvas->GetFont()->SetQuality(vcl::fqAntialiased);
    return bitmap;
}

std::unique_ptr<TBitmap> NewClearBitmap(int width, int height) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(vcl::pf32bit);
    vcl::GetBitmapCanvas(bitmap.get())->GetBrush()->SetColor(clBlack);
    bitmap->SetSize(width, height);
    return bitmap;
}

PlaneHolder GlowPlane(TRadiateTextPainter* painter, TBitmap* bitmap, const TRect& rect) {
    const int rows = rect.Height();
    const int columns = rect.Width();
    if (rows <= 0 || columns <= 0)
        return PlaneHolder();
    PlaneHolder mask(LuminancePlane(bitmap, rect), rows);
    PlaneHolder glow(rows, columns);
    OuterGlowFilterFactory* factory = painter->GetFactory();
    factory->SetSpread(static_cast<float>(painter->GetSpread() * kOneOver255));
    factory->SetOpacity(static_cast<float>(painter->GetOpacity() * kOneOver255));
    const int radius = static_cast<int>(painter->GetRadius());
    const FilterLease filter(factory, factory->CreateFilter(radius, radius));
    ApplyFilter(filter.Get(), mask.Get(), 0, 0, rows, columns, glow.Get(), 0, 0);
    return glow;
}

void PaintGlow(TRadiateTextPainter* painter, TBitmap* bitmap, const TRect& rect, TColor color) {
    const TRect inside = InsideBitmap(rect, bitmap);
    if (inside.IsEmpty())
        return;
    PlaneHolder glow = GlowPlane(painter, bitmap, inside);
    TCanvas* canvas = vcl::GetBitmapCanvas(bitmap);
    canvas->GetBrush()->SetColor(color);
    canvas->FillRect(inside);
    ApplyAlphaPlane(bitmap, inside, glow.Get());
}

} // namespace gs
