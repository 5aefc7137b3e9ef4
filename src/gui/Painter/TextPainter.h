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
// Every drawing operation takes ANSI or wide text, a canvas or a bitmap, and a mode. In
// blend mode the text is laid onto the target's pixels. In alpha mode the painter writes
// colour and alpha into a 32-bit target: pixels that get neither text nor glow become
// (0, 0, 0, 0), so the result can serve as a layer itself. The font is the target canvas's
// font; painters change its colour only, and give it back except where said otherwise.
//
// A glow painter belongs to whoever made it and ends through Release (OwnedPainter does
// that); Release on the shared plain painter does nothing.

#include "gui/Painter/OuterGlowFilterFactory.h"
#include "gui/graphics/IntensityPlane.h"
#include "vcl/core/Bitmap.h"
#include "vcl/core/Types.h"
#include "vcl/win/Canvas.h"

#include <cstdint>
#include <memory>

namespace gs {

using vcl::TBitmap;
using vcl::TCanvas;
using vcl::TColor;
using vcl::TRect;

class TTextPainter {
public:
    TTextPainter() = default;
    TTextPainter(const TTextPainter&) = delete;
    TTextPainter& operator=(const TTextPainter&) = delete;

    // Draws zero-terminated text (null counts as empty) into the rectangle with DrawText
    // format flags.
    virtual void PaintText(TCanvas* canvas, const char* text, const TRect& rect, UINT format,
                           bool alpha);
    virtual void PaintText(TCanvas* canvas, const wchar_t* text, const TRect& rect, UINT format,
                           bool alpha);
    virtual void PaintText(TBitmap* bitmap, const char* text, const TRect& rect, UINT format,
                           bool alpha);
    virtual void PaintText(TBitmap* bitmap, const wchar_t* text, const TRect& rect, UINT format,
                           bool alpha);

    // Sets Right and Bottom to the extent the text needs from Left and Top, glow margins
    // included. The plain painter returns DrawText's result (the text height); the glow
    // painters' results mean nothing.
    virtual int CalcTextRect(TCanvas* canvas, const char* text, TRect& rect, UINT format);
    virtual int CalcTextRect(TCanvas* canvas, const wchar_t* text, TRect& rect, UINT format);

    // The owner gives the painter up.
    virtual void Release() {}

protected:
    // Painters end through Release.
    virtual ~TTextPainter() = default;
};

class TRadiateTextPainter : public TTextPainter {
public:
    TRadiateTextPainter();

    void PaintText(TCanvas* canvas, const char* text, const TRect& rect, UINT format,
                   bool alpha) override;
    void PaintText(TCanvas* canvas, const wchar_t* text, const TRect& rect, UINT format,
                   bool alpha) override;
    void PaintText(TBitmap* bitmap, const char* text, const TRect& rect, UINT format,
                   bool alpha) override;
    void PaintText(TBitmap* bitmap, const wchar_t* text, const TRect& rect, UINT format,
                   bool alpha) override;
    int CalcTextRect(TCanvas* canvas, const char* text, TRect& rect, UINT format) override;
    int CalcTextRect(TCanvas* canvas, const wchar_t* text, TRect& rect, UINT format) override;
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

private:
    template <typename Char>
    void PaintOnCanvas(TCanvas* canvas, const Char* text, const TRect& rect, UINT format,
                       bool alpha);
    template <typename Char>
    void PaintOnBitmap(TBitmap* bitmap, const Char* text, const TRect& rect, UINT format,
                       bool alpha);
    template <typename Char>
    int Measure(TCanvas* canvas, const Char* text, TRect& rect, UINT format);

    std::uint8_t m_opacity = 255;
    std::uint32_t m_radius = 0;
    std::uint8_t m_spread = 0;
    std::unique_ptr<OuterGlowFilterFactory> m_factory;
};

class TOuterGlowTextPainter : public TRadiateTextPainter {
public:
    TOuterGlowTextPainter() = default;

    void PaintText(TCanvas* canvas, const char* text, const TRect& rect, UINT format,
                   bool alpha) override;
    void PaintText(TCanvas* canvas, const wchar_t* text, const TRect& rect, UINT format,
                   bool alpha) override;
    void PaintText(TBitmap* bitmap, const char* text, const TRect& rect, UINT format,
                   bool alpha) override;
    void PaintText(TBitmap* bitmap, const wchar_t* text, const TRect& rect, UINT format,
                   bool alpha) override;
    int CalcTextRect(TCanvas* canvas, const char* text, TRect& rect, UINT format) override;
    int CalcTextRect(TCanvas* canvas, const wchar_t* text, TRect& rect, UINT format) override;

    TColor GetGlowColor() const { return m_glowColor; }
    void SetGlowColor(TColor color) { m_glowColor = color; }
    // The glow's offset from the text, in pixels.
    int GetRadiationX() const { return m_radiationX; }
    void SetRadiationX(int x) { m_radiationX = x; }
    int GetRadiationY() const { return m_radiationY; }
    void SetRadiationY(int y) { m_radiationY = y; }

protected:
    ~TOuterGlowTextPainter() override = default;

private:
    template <typename Char>
    void PaintOnCanvas(TCanvas* canvas, const Char* text, const TRect& rect, UINT format,
                       bool alpha);
    template <typename Char>
    void PaintOnBitmap(TBitmap* bitmap, const Char* text, const TRect& rect, UINT format,
                       bool alpha);
    template <typename Char>
    int Measure(TCanvas* canvas, const Char* text, TRect& rect, UINT format);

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

// DrawText on the canvas with a transparent background, into a copy of the rectangle;
// returns DrawText's result.
int DrawPlainText(TCanvas* canvas, const char* text, const TRect& rect, UINT format);
int DrawPlainText(TCanvas* canvas, const wchar_t* text, const TRect& rect, UINT format);

// Alpha-mode text on a 32-bit bitmap: every pixel of the rectangle gets the font's colour
// and its text coverage as alpha, (0, 0, 0, 0) where there is none. Leaves the bitmap
// canvas's font colour white. The part of the rectangle outside the bitmap is left out.
void PaintAlphaText(TBitmap* bitmap, const char* text, const TRect& rect, UINT format);
void PaintAlphaText(TBitmap* bitmap, const wchar_t* text, const TRect& rect, UINT format);

// A new 32-bit bitmap of the rectangle's size (pixels (0, 0, 0, 0)) whose canvas font is a
// copy of the canvas's font.
std::unique_ptr<TBitmap> NewTextBitmap(TCanvas* canvas, const TRect& rect);
// NewTextBitmap filled black, with a white font rendered in grey anti-aliasing: ready for
// a coverage mask.
std::unique_ptr<TBitmap> NewMaskBitmap(TCanvas* canvas, const TRect& rect);
// A new 32-bit bitmap of that size, pixels (0, 0, 0, 0), brush black.
std::unique_ptr<TBitmap> NewClearBitmap(int width, int height);

// The painter's glow of the white-on-black mask that the bitmap holds in the rectangle: a
// plane of the rectangle's size.
PlaneHolder GlowPlane(TRadiateTextPainter* painter, TBitmap* bitmap, const TRect& rect);
// Replaces the mask in the rectangle by its glow: the colour everywhere, the glow as alpha,
// (0, 0, 0, 0) where the glow is 0. The part of the rectangle outside the bitmap is left out.
void PaintGlow(TRadiateTextPainter* painter, TBitmap* bitmap, const TRect& rect, TColor color);

} // namespace gs
