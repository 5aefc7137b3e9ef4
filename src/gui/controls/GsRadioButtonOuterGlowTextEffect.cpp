#include "gui/controls/GsRadioButtonOuterGlowTextEffect.h"

#include "vcl/core/Exceptions.h"

namespace gs {

GsRadioButtonOuterGlowTextEffect::GsRadioButtonOuterGlowTextEffect(
    const vcl::TNotifyEvent& onChange)
    : GsCtrlTextEffect(onChange), m_forward(Forwarder()) {
    m_unchecked = std::make_unique<GsButtonOuterGlowTextEffect>(m_forward);
}

GsRadioButtonOuterGlowTextEffect::~GsRadioButtonOuterGlowTextEffect() = default;

void GsRadioButtonOuterGlowTextEffect::SetUnchecked(const GsButtonOuterGlowTextEffect* styles) {
    if (styles != m_unchecked.get())
        m_unchecked->Assign(styles);
}

GsButtonOuterGlowTextEffect* GsRadioButtonOuterGlowTextEffect::GetChecked() const {
    if (!m_checked) {
        auto checked = std::make_unique<GsButtonOuterGlowTextEffect>(m_forward);
        checked->Assign(m_unchecked.get());
        m_checked = std::move(checked);
    }
    return m_checked.get();
}

void GsRadioButtonOuterGlowTextEffect::SetChecked(const GsButtonOuterGlowTextEffect* styles) {
    if (styles != nullptr && styles == m_checked.get())
        return;
    GetChecked()->Assign(styles);
}

GsOuterGlowTextEffectPainter* GsRadioButtonOuterGlowTextEffect::GetStatePainter(bool checked,
                                                                                int state) {
    return (checked ? GetChecked() : m_unchecked.get())->GetStatePainter(checked, state);
}

void GsRadioButtonOuterGlowTextEffect::AssignTo(vcl::TPersistent* dest) const {
    auto* other = vcl::CheckedCast<GsRadioButtonOuterGlowTextEffect>(dest);
    if (other == this)
        return;
    other->m_unchecked->Assign(m_unchecked.get());
    other->GetChecked()->Assign(GetChecked());
}

} // namespace gs
