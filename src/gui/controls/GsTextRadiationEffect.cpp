#include "gui/controls/GsTextRadiationEffect.h"

#include "gui/controls/GsOuterGlowTextEffectPainter.h"
#include "vcl/core/Exceptions.h"

namespace gs {

GsTextRadiationEffect::GsTextRadiationEffect(const vcl::TNotifyEvent& onChange)
    : m_painter(new TOuterGlowTextPainter()),
      m_effectPainter(std::make_unique<GsOuterGlowTextEffectPainter>(this)), m_onChange(onChange) {
    m_font.SetOnChange(vcl::TNotifyEvent(this, &GsTextRadiationEffect::FontChanged));
}

GsTextRadiationEffect::~GsTextRadiationEffect() {
    m_font.SetOnChange(vcl::TNotifyEvent());
}

void GsTextRadiationEffect::SetOpacity(std::uint8_t opacity) {
    if (opacity == GetOpacity())
        return;
    m_painter->SetOpacity(opacity);
    Changed();
}

void GsTextRadiationEffect::SetRadius(std::uint32_t radius) {
    if (radius == GetRadius())
        return;
    m_painter->SetRadius(radius);
    Changed();
}

void GsTextRadiationEffect::SetSpread(std::uint8_t spread) {
    if (spread == GetSpread())
        return;
    m_painter->SetSpread(spread);
    Changed();
}

void GsTextRadiationEffect::SetColor(vcl::TColor color) {
    if (color == GetColor())
        return;
    m_painter->SetGlowColor(color);
    Changed();
}

void GsTextRadiationEffect::SetRadiationX(int x) {
    if (x == GetRadiationX())
        return;
    m_painter->SetRadiationX(x);
    Changed();
}

void GsTextRadiationEffect::SetRadiationY(int y) {
    if (y == GetRadiationY())
        return;
    m_painter->SetRadiationY(y);
    Changed();
}

void GsTextRadiationEffect::SetOffsetX(int x) {
    if (x == m_offsetX)
        return;
    m_offsetX = x;
    Changed();
}

void GsTextRadiationEffect::SetOffsetY(int y) {
    if (y == m_offsetY)
        return;
    m_offsetY = y;
    Changed();
}

void GsTextRadiationEffect::SetFont(const vcl::TFont* font) {
    if (font == &m_font)
        return;
    CopyFontQuietly(font);
    Changed();
}

void GsTextRadiationEffect::CopyFontQuietly(const vcl::TFont* font) {
    m_fontQuiet = true;
    try {
        m_font.Assign(font);
    } catch (...) {
        m_fontQuiet = false;
        throw;
    }
    m_fontQuiet = false;
}

void GsTextRadiationEffect::AssignTo(vcl::TPersistent* dest) const {
    auto* other = vcl::CheckedCast<GsTextRadiationEffect>(dest);
    if (other == this)
        return;
    TOuterGlowTextPainter* target = other->m_painter.get();
    target->SetOpacity(GetOpacity());
    target->SetRadius(GetRadius());
    target->SetSpread(GetSpread());
    target->SetGlowColor(GetColor());
    other->m_offsetX = m_offsetX;
    other->m_offsetY = m_offsetY;
    target->SetRadiationX(GetRadiationX());
    target->SetRadiationY(GetRadiationY());
    other->CopyFontQuietly(&m_font);
    other->Changed();
}

void GsTextRadiationEffect::Changed() {
    vcl::Fire(m_onChange, this);
}

void GsTextRadiationEffect::FontChanged(vcl::TObject*) {
    if (!m_fontQuiet)
        Changed();
}

} // namespace gs
