#include "gui/controls/GsButtonOuterGlowTextEffect.h"

#include "vcl/core/Exceptions.h"

namespace gs {

namespace {

// How far a pressed caption sinks unless told otherwise.
constexpr int kSunkenOffset = 2;

std::size_t Slot(GsButtonState state) {
    return static_cast<std::size_t>(state);
}

} // namespace

GsButtonOuterGlowTextEffect::GsButtonOuterGlowTextEffect(const vcl::TNotifyEvent& onChange)
    : GsCtrlTextEffect(onChange), m_forward(Forwarder()) {
    m_styles[Slot(GsButtonState::Raised)] = std::make_unique<GsTextRadiationEffect>(m_forward);
}

GsButtonOuterGlowTextEffect::~GsButtonOuterGlowTextEffect() = default;

std::unique_ptr<GsTextRadiationEffect>
GsButtonOuterGlowTextEffect::MakeStyle(GsButtonState state) const {
    const GsTextRadiationEffect* raised = m_styles[Slot(GsButtonState::Raised)].get();
    auto style = std::make_unique<GsTextRadiationEffect>(m_forward);
    switch (state) {
    case GsButtonState::Sunken:
        style->SetFont(raised->GetFont());
        style->SetOffsetX(kSunkenOffset);
        style->SetOffsetY(kSunkenOffset);
        break;
    case GsButtonState::Disabled:
        style->Assign(raised);
        style->GetFont()->SetColor(vcl::clGrayText);
        break;
    case GsButtonState::Raised:
    case GsButtonState::Hovered:
    case GsButtonState::Focused:
    case GsButtonState::Active:
        style->Assign(raised);
        break;
    }
    return style;
}

GsTextRadiationEffect* GsButtonOuterGlowTextEffect::Style(GsButtonState state) const {
    std::unique_ptr<GsTextRadiationEffect>& style = m_styles[Slot(state)];
    if (!style)
        style = MakeStyle(state);
    return style.get();
}

bool GsButtonOuterGlowTextEffect::HasStyle(GsButtonState state) const {
    return m_styles[Slot(state)] != nullptr;
}

void GsButtonOuterGlowTextEffect::SetStyle(GsButtonState state,
                                           const GsTextRadiationEffect* style) {
    if (style != nullptr && style == m_styles[Slot(state)].get())
        return;
    Style(state)->Assign(style);
}

GsOuterGlowTextEffectPainter* GsButtonOuterGlowTextEffect::GetStatePainter(bool, int state) {
    const bool known =
        state >= static_cast<int>(GsButtonState::Sunken) && state < kButtonStateCount;
    return Style(known ? static_cast<GsButtonState>(state) : GsButtonState::Raised)
        ->GetEffectPainter();
}

void GsButtonOuterGlowTextEffect::AssignTo(vcl::TPersistent* dest) const {
    auto* other = vcl::CheckedCast<GsButtonOuterGlowTextEffect>(dest);
    if (other == this)
        return;
    for (int i = 0; i < kButtonStateCount; ++i) {
        const auto state = static_cast<GsButtonState>(i);
        other->Style(state)->Assign(Style(state));
    }
}

} // namespace gs
