#include "gui/controls/GsButton.h"

namespace gs {

GsButton::GsButton(vcl::TComponent* owner) : GsCustomButton(owner) {
    m_appearance = std::make_unique<GsButtonAppearance>(
        TAppearanceChangeEvent(this, &GsButton::OnAppearanceChange));
    m_textEffect = std::make_unique<GsButtonOuterGlowTextEffect>();
}

GsButton::~GsButton() {
    // The sets go first: nothing they report may reach a button on its way out.
    m_textEffect.reset();
    m_appearance.reset();
}

void GsButton::SetAppearance(const GsButtonAppearance* appearance) {
    if (appearance != m_appearance.get())
        m_appearance->Assign(appearance);
}

void GsButton::SetTextEffect(const GsButtonOuterGlowTextEffect* textEffect) {
    if (textEffect != m_textEffect.get())
        m_textEffect->Assign(textEffect);
}

void GsButton::UpdateState() {
    m_state = ChooseButtonState(GetButtonFlags());
}

void GsButton::RepaintFace() {
    UpdateState();
    PaintFrom(m_appearance.get(), false, m_state);
}

void GsButton::Paint() {
    RepaintFace();
}

bool GsButton::CanResize(int& newWidth, int& newHeight) {
    return FitToRaised(m_appearance->GetRaised(), newWidth, newHeight);
}

GsOuterGlowTextEffectPainter* GsButton::GetTextPainter(int state) {
    return m_textEffect->GetStatePainter(false, state);
}

void GsButton::FontChanged(vcl::TObject* sender) {
    GsCustomButton::FontChanged(sender);
    if (m_textEffect)
        m_textEffect->GetRaised()->SetFont(GetFont());
}

void GsButton::Click() {
    if (vcl::TForm* form = vcl::GetParentForm(this))
        form->SetModalResult(m_modalResult);
    GsCustomButton::Click();
}

void GsButton::OnAppearanceChange(vcl::TObject*, int index) {
    AppearanceChanged(index, GetShownIndex());
}

vcl::AccessibleInfo GsButton::DescribeAccessible() const {
    vcl::AccessibleInfo info = GsCustomButton::DescribeAccessible();
    info.role = vcl::AccessibleRole::PushButton;
    info.defaultAction = "Press";
    return info;
}

} // namespace gs
