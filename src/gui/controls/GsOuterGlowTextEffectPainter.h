#pragma once
// GsOuterGlowTextEffectPainter: the text painter a skinned control draws its caption with.
// It belongs to a GsTextRadiationEffect and draws in that style: every operation first puts
// a copy of the style's font on the target canvas (the target keeps it), then hands over to
// the style's outer-glow painter. On a bitmap the rectangle is moved by the style's
// OffsetX and OffsetY first, which is how a pressed caption sinks; on a canvas it is not.
// Release does nothing: the style frees the painter with itself.

#include "gui/Painter/TextPainter.h"

namespace gs {

class GsTextRadiationEffect;

class GsOuterGlowTextEffectPainter : public TTextPainter {
public:
    explicit GsOuterGlowTextEffectPainter(GsTextRadiationEffect* effect) : m_effect(effect) {}
    ~GsOuterGlowTextEffectPainter() override = default;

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

    GsTextRadiationEffect* GetEffect() const { return m_effect; }

private:
    void UseStyleFont(TCanvas* canvas) const;
    TRect Offset(const TRect& rect) const;

    GsTextRadiationEffect* m_effect;
};

} // namespace gs
