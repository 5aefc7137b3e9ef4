#include "gui/controls/GsOuterGlowTextEffectPainter.h"

#include "gui/controls/GsTextRadiationEffect.h"

namespace gs {

namespace {

TTextMode ModeOf(bool alpha) {
    return alpha ? TTextMode::Copy : TTextMode::Blend;
}

} // namespace

TRect GsOuterGlowTextEffectPainter::Offset(const TRect& rect) const {
    const int x = m_effect->GetOffsetX();
    const int y = m_effect->GetOffsetY();
    return vcl::Rect(rect.Left + x, rect.Top + y, rect.Right + x, rect.Bottom + y);
}

void GsOuterGlowTextEffectPainter::PaintText(TCanvas* canvas, const std::string& text,
                                             const TRect& rect, UINT format, bool alpha) const {
    m_effect->GetGlowPainter()->PaintText(canvas, m_effect->GetFont(), text, rect, format,
                                          ModeOf(alpha));
}

void GsOuterGlowTextEffectPainter::PaintText(TBitmap* bitmap, const std::string& text,
                                             const TRect& rect, UINT format, bool alpha) const {
    m_effect->GetGlowPainter()->PaintText(bitmap, m_effect->GetFont(), text, Offset(rect), format,
                                          ModeOf(alpha));
}

int GsOuterGlowTextEffectPainter::CalcTextRect(TCanvas* canvas, const std::string& text,
                                               TRect& rect, UINT format) const {
    canvas->SetFont(m_effect->GetFont());
    return m_effect->GetGlowPainter()->CalcTextRect(canvas, text, rect, format);
}

} // namespace gs
