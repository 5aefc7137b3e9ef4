#include "gui/controls/GsOuterGlowTextEffectPainter.h"

#include "gui/controls/GsTextRadiationEffect.h"

namespace gs {

void GsOuterGlowTextEffectPainter::UseStyleFont(TCanvas* canvas) const {
    canvas->SetFont(m_effect->GetFont());
}

TRect GsOuterGlowTextEffectPainter::Offset(const TRect& rect) const {
    const int x = m_effect->GetOffsetX();
    const int y = m_effect->GetOffsetY();
    return vcl::Rect(rect.Left + x, rect.Top + y, rect.Right + x, rect.Bottom + y);
}

void GsOuterGlowTextEffectPainter::PaintText(TCanvas* canvas, const char* text, const TRect& rect,
                                             UINT format, bool alpha) {
    UseStyleFont(canvas);
    m_effect->GetGlowPainter()->PaintText(canvas, text, rect, format, alpha);
}

void GsOuterGlowTextEffectPainter::PaintText(TCanvas* canvas, const wchar_t* text,
                                             const TRect& rect, UINT format, bool alpha) {
    UseStyleFont(canvas);
    m_effect->GetGlowPainter()->PaintText(canvas, text, rect, format, alpha);
}

void GsOuterGlowTextEffectPainter::PaintText(TBitmap* bitmap, const char* text, const TRect& rect,
                                             UINT format, bool alpha) {
    UseStyleFont(vcl::GetBitmapCanvas(bitmap));
    m_effect->GetGlowPainter()->PaintText(bitmap, text, Offset(rect), format, alpha);
}

void GsOuterGlowTextEffectPainter::PaintText(TBitmap* bitmap, const wchar_t* text,
                                             const TRect& rect, UINT format, bool alpha) {
    UseStyleFont(vcl::GetBitmapCanvas(bitmap));
    m_effect->GetGlowPainter()->PaintText(bitmap, text, Offset(rect), format, alpha);
}

int GsOuterGlowTextEffectPainter::CalcTextRect(TCanvas* canvas, const char* text, TRect& rect,
                                               UINT format) {
    UseStyleFont(canvas);
    return m_effect->GetGlowPainter()->CalcTextRect(canvas, text, rect, format);
}

int GsOuterGlowTextEffectPainter::CalcTextRect(TCanvas* canvas, const wchar_t* text, TRect& rect,
                                               UINT format) {
    UseStyleFont(canvas);
    return m_effect->GetGlowPainter()->CalcTextRect(canvas, text, rect, format);
}

} // namespace gs
