#pragma once
// Text painters: every text of the skinned interface is drawn through one of them.
//   TTextPainter            plain text through DrawText; one shared instance
//   TRadiateTextPainter     only the text's radiation: its coverage grown and softened by
//                           the glow filter, in the font's colour
//   TOuterGlowTextPainter   the radiation in a glow colour, moved by an offset, and the text
//                           in the font's colour on top
// and the helpers they are made of (DrawPlainText, PaintAlphaText, the temporary bitmaps,
// GlowPlane, PaintGlow).
//
// A painter says what it makes of a text in a rectangle of a given size (MakeTextLayer, its
// one drawing virtual): the radiation as a straight-alpha picture, and where the text
// itself goes. PaintText, the same for every painter, delivers that onto a canvas or a
// bitmap. In blend mode the radiation is laid onto the target's pixels and the text is
// drawn onto them with DrawText. In copy mode (alpha mode) the painter writes colour and
// alpha into a 32-bit target: pixels that get neither text nor glow become (0, 0, 0, 0),
// so the result can serve as a layer itself; text pixels with any coverage replace the
// glow under them.
//
// Texts are UTF-8 and reach the system through the wide functions. The caller chooses the
// font (face, pixel height, style, colour); the target's canvas takes a copy of it. The
// shorter forms that take no font draw in the target canvas's own font, and take ANSI
// text as UTF-8 or wide text as it is.
//
// A glow painter belongs to whoever made it and ends through Release (OwnedPainter does
// that); Release on the shared plain painter does nothing.

#include "gui/Painter/OuterGlowFilterFactory.h"
#include "gui/graphics/IntensityPlane.h"
#include "vcl/core/Bitmap.h"
#include "vcl/core/Font.h"
#include "vcl/core/Types.h"
#include "vcl/win/Canvas.h"

#include <cstdint>
#include <memory>
#include <string>

namespace gs {

using vcl::TBitmap;
using vcl::TCanvas;
using vcl::TColor;
using vcl::TFont;
using vcl::TPoint;
using vcl::TRect;

enum class TTextMode {
    Blend, // laid onto the target's pixels
    Copy,  // colour and alpha written into a 32-bit target
};

// What a painter makes of a text in a rectangle of a given size; places are relative to
// the rectangle's top-left.
struct TTextLayer {
    // The radiation, 32-bit with straight alpha; null for a painter that draws none.
    std::unique_ptr<TBitmap> glow;
    TPoint glowAt = {0, 0};
    // Whether the text itself is drawn, and where. Blended onto a canvas, its rectangle is
    // moved in by canvasInset on every side.
    bool hasText = false;
    TRect textRect = {0, 0, 0, 0};
    int canvasInset = 0;
};

class TTextPainter {
public:
    TTextPainter() = default;
    TTextPainter(const TTextPainter&) = delete;
    TTextPainter& operator=(const TTextPainter&) = delete;

    // Draws the text in the font into the rectangle with DrawText format flags; the
    // target's canvas keeps a copy of the font.
    void PaintText(TCanvas* canvas, const TFont* font, const std::string& text, const TRect& rect,
                   UINT format, TTextMode mode);
    void PaintText(TBitmap* bitmap, const TFont* font, const std::string& text, const TRect& rect,
                   UINT format, TTextMode mode);
    // The same in the target canvas's font; null text counts as empty, alpha is copy mode.
    void PaintText(TCanvas* canvas, const char* text, const TRect& rect, UINT format, bool alpha);
    void PaintText(TCanvas* canvas, const wchar_t* text, const TRect& rect, UINT format,
                   bool alpha);
    void PaintText(TBitmap* bitmap, const char* text, const TRect& rect, UINT format, bool alpha);
    void PaintText(TBitmap* bitmap, const wchar_t* text, const TRect& rect, UINT format,
                   bool alpha);

    // Sets Right and Bottom to the extent the text needs in the canvas's font from Left and
    // Top, glow margins included. Returns DrawText's result (the text height) for the plain
    // painter; the glow painters' results mean nothing.
    int CalcTextRect(TCanvas* canvas, const std::string& text, TRect& rect, UINT format);
    int CalcTextRect(TCanvas* canvas, const char* text, TRect& rect, UINT format);
    int CalcTextRect(TCanvas* canvas, const wchar_t* text, TRect& rect, UINT format);

    // What the painter makes of the text in the font in a width x height rectangle.
    virtual TTextLayer MakeTextLayer(const TFont* font, const std::string& text, int width,
                                     int height, UINT format);

    // The owner gives the painter up.
    virtual void Release() {}

protected:
    // Painters end through Release.
    virtual ~TTextPainter() = default;

    // Grows a measured text rectangle by the painter's glow margins.
    virtual void AddMargins(TRect& measured) const;
};

class TRadiateTextPainter : public TTextPainter {
public:
    TRadiateTextPainter();

    // The glow of the text placed R pixels in from every side, in the font's colour.
    TTextLayer MakeTextLayer(const TFont* font, const std::string& text, int width, int height,
                             UINT format) override;
    void Release() override { delete this; }

    // Glow strength, 255 = full.
    std::uint8_t GetOpacity() const { return m_opacity; }
    void SetOpacity(std::uint8_t opacity) { m_opacity = opacity; }
    // How far the glow reaches, in pixels.
    std::uint32_t GetRadius() const { return m_radius; }
    void SetRadius(std::uint32_t radius) { m_radius = radius; }
    // The share of the radius (255 = all of it) that gets the full strength.
    std::uint8_t GetSpread() const { return m_spread; }
    void SetSpread(std::uint8_t spread) { m_spread = spread; }

    OuterGlowFilterFactory* GetFactory() { return m_factory.get(); }

protected:
    ~TRadiateTextPainter() override;
    // 2R in width and height, unless the measurement is empty.
    void AddMargins(TRect& measured) const override;

private:
    std::uint8_t m_opacity = 255;
    std::uint32_t m_radius = 0;
    std::uint8_t m_spread = 0;
    std::unique_ptr<OuterGlowFilterFactory> m_factory;
};

class TOuterGlowTextPainter : public TRadiateTextPainter {
public:
    TOuterGlowTextPainter() = default;

    // The text in (0, 0, W - X, H - Y), 2R smaller when blended onto a canvas; with R not 0
    // its radiation in the glow colour from (X, Y).
    TTextLayer MakeTextLayer(const TFont* font, const std::string& text, int width, int height,
                             UINT format) override;

    TColor GetGlowColor() const { return m_glowColor; }
    void SetGlowColor(TColor color) { m_glowColor = color; }
    // The glow's offset from the text, in pixels.
    int GetRadiationX() const { return m_radiationX; }
    void SetRadiationX(int x) { m_radiationX = x; }
    int GetRadiationY() const { return m_radiationY; }
    void SetRadiationY(int y) { m_radiationY = y; }

protected:
    ~TOuterGlowTextPainter() override = default;
    // The radiation's margins, then the offset, unless the measurement is empty.
    void AddMargins(TRect& measured) const override;

private:
    TColor m_glowColor = 0xBFFFFF;
    std::int32_t m_radiationX = 0;
    std::int32_t m_radiationY = 0;
};

// Holds a painter and releases it when it goes.
struct ReleasePainter {
    void operator()(TTextPainter* painter) const {
        if (painter != nullptr)
            painter->Release();
    }
};
template <typename Painter> using OwnedPainter = std::unique_ptr<Painter, ReleasePainter>;

// The shared plain painter, made on first use and kept for the life of the process.
TTextPainter* GetPlainTextPainter();

// DrawText (the wide one) on the canvas in its font with a transparent background, into a
// copy of the rectangle; returns DrawText's result. Null text counts as empty.
int DrawPlainText(TCanvas* canvas, const std::string& text, const TRect& rect, UINT format);
int DrawPlainText(TCanvas* canvas, const char* text, const TRect& rect, UINT format);
int DrawPlainText(TCanvas* canvas, const wchar_t* text, const TRect& rect, UINT format);

// Alpha-mode text on a 32-bit bitmap in its canvas's font: every pixel of the rectangle
// gets the font's colour and its text coverage as alpha, (0, 0, 0, 0) where there is none.
// Leaves the bitmap canvas's font colour white. The part of the rectangle outside the
// bitmap is left out.
void PaintAlphaText(TBitmap* bitmap, const std::string& text, const TRect& rect, UINT format);
void PaintAlphaText(TBitmap* bitmap, const char* text, const TRect& rect, UINT format);
void PaintAlphaText(TBitmap* bitmap, const wchar_t* text, const TRect& rect, UINT format);

// A new 32-bit bitmap of that size (pixels (0, 0, 0, 0)) whose canvas font is a copy of
// the font.
std::unique_ptr<TBitmap> NewTextBitmap(const TFont* font, int width, int height);
// NewTextBitmap filled black, with a white font rendered in grey anti-aliasing: ready for
// a coverage mask.
std::unique_ptr<TBitmap> NewMaskBitmap(const TFont* font, int width, int height);
// A new 32-bit bitmap of that size, pixels (0, 0, 0, 0), brush black.
std::unique_ptr<TBitmap> NewClearBitmap(int width, int height);

// The painter's glow of the white-on-black mask that the bitmap holds in the rectangle: a
// plane of the rectangle's size.
PlaneHolder GlowPlane(TRadiateTextPainter* painter, TBitmap* bitmap, const TRect& rect);
// Replaces the mask in the rectangle by its glow: the colour everywhere, the glow as alpha,
// (0, 0, 0, 0) where the glow is 0. The part of the rectangle outside the bitmap is left out.
void PaintGlow(TRadiateTextPainter* painter, TBitmap* bitmap, const TRect& rect, TColor color);

} // namespace gs
