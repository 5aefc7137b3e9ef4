#include "gui/Painter/TextPainter.h"

#include "gui/Painter/Filter.h"
#include "gui/graphics/canvas.h"
#include "gui/graphics/image.h"

#include "rtl/WideText.h"

#include <algorithm>

namespace gs {

using vcl::clBlack;
using vcl::clWhite;

namespace {

// Glow settings are bytes over 255, with 1/255 in extended precision as in the blends.
constexpr long double kOneOver255 = 1.0L / 255.0L;

std::string Utf8Of(const char* text) {
    return text != nullptr ? std::string(text) : std::string();
}
std::string Utf8Of(const wchar_t* text) {
    return text != nullptr ? rtl::Narrow(text) : std::string();
}

TRect Moved(const TRect& r, int x, int y) {
    return vcl::Rect(r.Left + x, r.Top + y, r.Right + x, r.Bottom + y);
}

// The part of the rectangle that lies inside the bitmap.
TRect InsideBitmap(const TRect& rect, const TBitmap* bitmap) {
    return vcl::Rect(std::max(rect.Left, 0), std::max(rect.Top, 0),
                     std::min(rect.Right, bitmap->GetWidth()),
                     std::min(rect.Bottom, bitmap->GetHeight()));
}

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

void UseFont(TCanvas* canvas, const TFont* font) {
    if (canvas->GetFont() != font)
        canvas->SetFont(font);
}

// The layer's text in copy mode, over the radiation: a W x H picture whose text pixels
// with any coverage replace the glow.
void OverlayText(TBitmap* target, const TFont* font, const std::string& text, const TRect& textRect,
                 UINT format, int width, int height) {
    auto plain = NewClearBitmap(width, height);
    vcl::GetBitmapCanvas(plain.get())->SetFont(font);
    PaintAlphaText(plain.get(), text, vcl::Rect(0, 0, textRect.Width(), textRect.Height()), format);
    // Clipped to the target and to the text layer, which a negative offset or a rectangle
    // reaching out of the target would overrun.
    TPoint origin = vcl::Point(0, 0);
    const TRect overlay = ClipLayerRect(target, textRect, plain.get(), origin);
    OverlayOpaquePixels(target, overlay, plain.get(), origin);
}

TRect GlowRect(const TTextLayer& layer, const TRect& rect) {
    return vcl::Bounds(rect.Left + layer.glowAt.x, rect.Top + layer.glowAt.y,
                       layer.glow->GetWidth(), layer.glow->GetHeight());
}

} // namespace

// TTextPainter

// Blend mode: the radiation laid on, then the text drawn over it. Copy mode on a canvas:
// the radiation and the text become one W x H layer copied with its alpha (the text alone,
// when there is no radiation, a layer of the text's rectangle).
void TTextPainter::PaintText(TCanvas* canvas, const TFont* font, const std::string& text,
                             const TRect& rect, UINT format, TTextMode mode) {
    UseFont(canvas, font);
    const TTextLayer layer = MakeTextLayer(font, text, rect.Width(), rect.Height(), format);
    const TRect textRect = Moved(layer.textRect, rect.Left, rect.Top);
    if (mode == TTextMode::Blend) {
        if (layer.glow)
            BlendLayerOnCanvas(canvas, GlowRect(layer, rect), layer.glow.get(), vcl::Point(0, 0),
                               255);
        const int inset = layer.canvasInset;
        if (layer.hasText)
            DrawPlainText(canvas, text,
                          vcl::Rect(textRect.Left + inset, textRect.Top + inset,
                                    textRect.Right - inset, textRect.Bottom - inset),
                          format);
        return;
    }
    if (!layer.glow) {
        if (!layer.hasText || textRect.IsEmpty())
            return;
        auto picture = NewTextBitmap(font, textRect.Width(), textRect.Height());
        PaintAlphaText(picture.get(), text, vcl::Rect(0, 0, textRect.Width(), textRect.Height()),
                       format);
        CopyBitmapToCanvas(canvas, textRect, picture.get(), vcl::Point(0, 0));
        return;
    }
    if (rect.IsEmpty())
        return;
    auto picture = NewClearBitmap(rect.Width(), rect.Height());
    CopyBitmapToCanvas(vcl::GetBitmapCanvas(picture.get()),
                       GlowRect(layer, vcl::Rect(0, 0, rect.Width(), rect.Height())),
                       layer.glow.get(), vcl::Point(0, 0));
    if (layer.hasText)
        OverlayText(picture.get(), font, text, layer.textRect, format, rect.Width(), rect.Height());
    CopyBitmapToCanvas(canvas, rect, picture.get(), vcl::Point(0, 0));
}

// On a bitmap the text is never moved in, and copy mode writes the radiation's rectangle
// and the text's pixels straight into the target.
void TTextPainter::PaintText(TBitmap* bitmap, const TFont* font, const std::string& text,
                             const TRect& rect, UINT format, TTextMode mode) {
    TCanvas* canvas = vcl::GetBitmapCanvas(bitmap);
    UseFont(canvas, font);
    const TTextLayer layer = MakeTextLayer(font, text, rect.Width(), rect.Height(), format);
    const TRect textRect = Moved(layer.textRect, rect.Left, rect.Top);
    if (mode == TTextMode::Blend) {
        // Blending makes the target a 24-bit bitmap.
        if (layer.glow && !GlowRect(layer, rect).IsEmpty())
            BlendLayerClipped(bitmap, GlowRect(layer, rect), layer.glow.get(), vcl::Point(0, 0),
                              255);
        if (layer.hasText)
            DrawPlainText(canvas, text, textRect, format);
        return;
    }
    if (!layer.glow) {
        if (layer.hasText)
            PaintAlphaText(bitmap, text, textRect, format);
        return;
    }
    CopyBitmapToCanvas(canvas, GlowRect(layer, rect), layer.glow.get(), vcl::Point(0, 0));
    if (layer.hasText)
        OverlayText(bitmap, font, text, textRect, format, rect.Width(), rect.Height());
}

void TTextPainter::PaintText(TCanvas* canvas, const char* text, const TRect& rect, UINT format,
                             bool alpha) {
    PaintText(canvas, canvas->GetFont(), Utf8Of(text), rect, format,
              alpha ? TTextMode::Copy : TTextMode::Blend);
}

void TTextPainter::PaintText(TCanvas* canvas, const wchar_t* text, const TRect& rect, UINT format,
                             bool alpha) {
    PaintText(canvas, canvas->GetFont(), Utf8Of(text), rect, format,
              alpha ? TTextMode::Copy : TTextMode::Blend);
}

void TTextPainter::PaintText(TBitmap* bitmap, const char* text, const TRect& rect, UINT format,
                             bool alpha) {
    PaintText(bitmap, vcl::GetBitmapCanvas(bitmap)->GetFont(), Utf8Of(text), rect, format,
              alpha ? TTextMode::Copy : TTextMode::Blend);
}

void TTextPainter::PaintText(TBitmap* bitmap, const wchar_t* text, const TRect& rect, UINT format,
                             bool alpha) {
    PaintText(bitmap, vcl::GetBitmapCanvas(bitmap)->GetFont(), Utf8Of(text), rect, format,
              alpha ? TTextMode::Copy : TTextMode::Blend);
}

int TTextPainter::CalcTextRect(TCanvas* canvas, const std::string& text, TRect& rect, UINT format) {
    const std::wstring wide = rtl::Widen(text);
    RECT r{rect.Left, rect.Top, rect.Right, rect.Bottom};
    const int result = DrawTextW(canvas->GetHandle(), wide.c_str(), -1, &r, format | DT_CALCRECT);
    rect = vcl::Rect(r.left, r.top, r.right, r.bottom);
    AddMargins(rect);
    return result;
}

int TTextPainter::CalcTextRect(TCanvas* canvas, const char* text, TRect& rect, UINT format) {
    return CalcTextRect(canvas, Utf8Of(text), rect, format);
}

int TTextPainter::CalcTextRect(TCanvas* canvas, const wchar_t* text, TRect& rect, UINT format) {
    return CalcTextRect(canvas, Utf8Of(text), rect, format);
}

TTextLayer TTextPainter::MakeTextLayer(const TFont*, const std::string&, int width, int height,
                                       UINT) {
    TTextLayer layer;
    layer.hasText = true;
    layer.textRect = vcl::Rect(0, 0, width, height);
    return layer;
}

void TTextPainter::AddMargins(TRect&) const {}

// TRadiateTextPainter

TRadiateTextPainter::TRadiateTextPainter()
    : m_factory(std::make_unique<OuterGlowFilterFactory>()) {}

TRadiateTextPainter::~TRadiateTextPainter() = default;

// The text goes R pixels in from every side of a picture of the rectangle's size, so that
// its glow has room all round; the glow then replaces the mask. The glow covers the text's
// own pixels too: the text itself is not drawn.
TTextLayer TRadiateTextPainter::MakeTextLayer(const TFont* font, const std::string& text, int width,
                                              int height, UINT format) {
    TTextLayer layer;
    if (width <= 0 || height <= 0) {
        layer.glow = NewClearBitmap(0, 0);
        return layer;
    }
    const int r = static_cast<int>(m_radius);
    layer.glow = NewMaskBitmap(font, width, height);
    DrawPlainText(vcl::GetBitmapCanvas(layer.glow.get()), text,
                  vcl::Rect(r, r, width - r, height - r), format);
    PaintGlow(this, layer.glow.get(), vcl::Rect(0, 0, width, height), font->GetColor());
    return layer;
}

void TRadiateTextPainter::AddMargins(TRect& measured) const {
    if (measured.Width() > 0 && measured.Height() > 0) {
        const int margin = 2 * static_cast<int>(m_radius);
        measured.Right += margin;
        measured.Bottom += margin;
    }
}

// TOuterGlowTextPainter

// Blended onto a canvas the text sits R pixels in from the rectangle's top-left, its glow
// text R + X and R + Y in; on a bitmap the text sits at the top-left and the glow text as on
// a canvas, so centred text lands in the same place both ways.
TTextLayer TOuterGlowTextPainter::MakeTextLayer(const TFont* font, const std::string& text,
                                                int width, int height, UINT format) {
    const int r = static_cast<int>(GetRadius());
    const int x = m_radiationX;
    const int y = m_radiationY;
    TTextLayer layer;
    if (r != 0) {
        TFont glowFont;
        glowFont.Assign(font);
        glowFont.SetColor(m_glowColor);
        layer = TRadiateTextPainter::MakeTextLayer(&glowFont, text, width - x, height - y, format);
        layer.glowAt = vcl::Point(x, y);
    }
    layer.hasText = true;
    layer.textRect = vcl::Rect(0, 0, width - x, height - y);
    layer.canvasInset = r;
    return layer;
}

void TOuterGlowTextPainter::AddMargins(TRect& measured) const {
    TRadiateTextPainter::AddMargins(measured);
    if (measured.Width() != 0 && measured.Height() != 0) {
        measured.Right += m_radiationX;
        measured.Bottom += m_radiationY;
    }
}

// Free functions

TTextPainter* GetPlainTextPainter() {
    // Never destroyed: labels may still paint while the process ends.
    static TTextPainter* const painter = new TTextPainter();
    return painter;
}

int DrawPlainText(TCanvas* canvas, const std::string& text, const TRect& rect, UINT format) {
    const std::wstring wide = rtl::Widen(text);
    RECT r{rect.Left, rect.Top, rect.Right, rect.Bottom};
    HDC dc = canvas->GetHandle();
    SetBkMode(dc, TRANSPARENT);
    return DrawTextW(dc, wide.c_str(), -1, &r, format);
}

int DrawPlainText(TCanvas* canvas, const char* text, const TRect& rect, UINT format) {
    return DrawPlainText(canvas, Utf8Of(text), rect, format);
}

int DrawPlainText(TCanvas* canvas, const wchar_t* text, const TRect& rect, UINT format) {
    return DrawPlainText(canvas, Utf8Of(text), rect, format);
}

void PaintAlphaText(TBitmap* bitmap, const std::string& text, const TRect& rect, UINT format) {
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
        DrawPlainText(canvas, text, rect, format);
    }
    PlaneHolder coverage(LuminancePlane(bitmap, inside), inside.Height());
    canvas->GetBrush()->SetColor(color);
    canvas->FillRect(inside);
    ApplyAlphaPlane(bitmap, inside, coverage.Get());
}

void PaintAlphaText(TBitmap* bitmap, const char* text, const TRect& rect, UINT format) {
    PaintAlphaText(bitmap, Utf8Of(text), rect, format);
}

void PaintAlphaText(TBitmap* bitmap, const wchar_t* text, const TRect& rect, UINT format) {
    PaintAlphaText(bitmap, Utf8Of(text), rect, format);
}

std::unique_ptr<TBitmap> NewTextBitmap(const TFont* font, int width, int height) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(vcl::pf32bit);
    bitmap->SetSize(width, height);
    vcl::GetBitmapCanvas(bitmap.get())->SetFont(font);
    return bitmap;
}

std::unique_ptr<TBitmap> NewMaskBitmap(const TFont* font, int width, int height) {
    auto bitmap = NewTextBitmap(font, width, height);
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
