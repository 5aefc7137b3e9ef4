#pragma once
// GsOuterGlowTextEffectPainter: how a skinned control draws its caption in one of its
// glow-text styles (a GsTextRadiationEffect, which owns it): the style's outer-glow painter
// in the style's font (the target's canvas keeps a copy of it). On a bitmap the rectangle
// is moved by the style's OffsetX and OffsetY first, which is how a pressed caption sinks;
// on a canvas it is not. Texts are UTF-8.

#include "gui/Painter/TextPainter.h"

#include <string>

namespace gs {

class GsTextRadiationEffect;

class GsOuterGlowTextEffectPainter {
public:
    explicit GsOuterGlowTextEffectPainter(GsTextRadiationEffect* effect) : m_effect(effect) {}
    GsOuterGlowTextEffectPainter(const GsOuterGlowTextEffectPainter&) = delete;
    GsOuterGlowTextEffectPainter& operator=(const GsOuterGlowTextEffectPainter&) = delete;

    // Alpha is copy mode.
    void PaintText(TCanvas* canvas, const std::string& text, const TRect& rect, UINT format,
                   bool alpha) const;
    void PaintText(TBitmap* bitmap, const std::string& text, const TRect& rect, UINT format,
                   bool alpha) const;
    int CalcTextRect(TCanvas* canvas, const std::string& text, TRect& rect, UINT format) const;

    GsTextRadiationEffect* GetEffect() const { return m_effect; }

private:
    TRect Offset(const TRect& rect) const;

    GsTextRadiationEffect* m_effect;
};

} // namespace gs
