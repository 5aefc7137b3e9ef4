#include "gui/controls/GsRadioButton.h"

#include "vcl/win/AccessibleObject.h"
#include "vcl/win/WinControl.h"

namespace gs {

GsRadioButton::GsRadioButton(vcl::TComponent* owner) : GsCustomButton(owner) {
    m_appearance = std::make_unique<GsRadioButtonAppearance>(
        TAppearanceChangeEvent(this, &GsRadioButton::OnAppearanceChange));
    m_textEffect = std::make_unique<GsRadioButtonOuterGlowTextEffect>();
}

GsRadioButton::~GsRadioButton() {
    // The sets go first: nothing they report may reach a button on its way out.
    m_textEffect.reset();
    m_appearance.reset();
}

void GsRadioButton::SetAppearance(const GsRadioButtonAppearance* appearance) {
    if (appearance != m_appearance.get())
        m_appearance->Assign(appearance);
}

void GsRadioButton::SetTextEffect(const GsRadioButtonOuterGlowTextEffect* textEffect) {
    if (textEffect != m_textEffect.get())
        m_textEffect->Assign(textEffect);
}

void GsRadioButton::SetChecked(bool checked) {
    if (checked == GetChecked())
        return;
    m_checked = checked;
    if (checked)
        UncheckSiblings();
    Invalidate();
    vcl::NotifyAccessible(EVENT_OBJECT_STATECHANGE, HandleOrNull(), OBJID_CLIENT, CHILDID_SELF);
}

vcl::AccessibleInfo GsRadioButton::DescribeAccessible() const {
    vcl::AccessibleInfo info = GsCustomButton::DescribeAccessible();
    info.role = vcl::AccessibleRole::RadioButton;
    if (m_checked)
        info.states |= vcl::AccessibleState::kChecked;
    info.defaultAction = "Check";
    return info;
}

bool GsRadioButton::DoAccessibleAction() {
    if (!GetEnabled() || !GetVisible())
        return false;
    Click();
    return true;
}

void GsRadioButton::UncheckSiblings() {
    vcl::TWinControl* parent = GetParent();
    if (parent == nullptr)
        return;
    for (int i = 0; i < parent->GetControlCount(); ++i) {
        auto* sibling = dynamic_cast<GsRadioButton*>(parent->GetControl(i));
        if (sibling != nullptr && sibling != this && sibling->GetGroupIndex() == m_groupIndex)
            sibling->SetChecked(false);
    }
}

void GsRadioButton::UpdateState() {
    m_state = ChooseButtonState(GetButtonFlags());
}

void GsRadioButton::RepaintFace() {
    UpdateState();
    m_shownUnreduced = PaintFrom(m_appearance.get(), m_checked, m_state);
}

void GsRadioButton::Paint() {
    RepaintFace();
}

bool GsRadioButton::CanResize(int& newWidth, int& newHeight) {
    return FitToRaised(m_appearance->GetUnchecked()->GetRaised(), newWidth, newHeight);
}

GsOuterGlowTextEffectPainter* GsRadioButton::GetTextPainter(int state) {
    return m_textEffect->GetStatePainter(m_checked, state);
}

void GsRadioButton::Click() {
    SetChecked(true);
    GsCustomButton::Click();
}

void GsRadioButton::DblClick() {
    SetChecked(true);
    GsCustomButton::DblClick();
}

void GsRadioButton::KeyPress(char& key) {
    GsCustomButton::KeyPress(key);
    if (key == ' ')
        Click();
}

void GsRadioButton::FontChanged(vcl::TObject* sender) {
    GsCustomButton::FontChanged(sender);
    if (m_textEffect)
        m_textEffect->GetUnchecked()->GetRaised()->SetFont(GetFont());
}

void GsRadioButton::OnAppearanceChange(vcl::TObject*, int index) {
    AppearanceChanged(index, m_shownUnreduced);
}

} // namespace gs
