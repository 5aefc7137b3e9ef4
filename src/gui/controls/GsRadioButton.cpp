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

void GsRadioButton::UncheckSiblings() {
    for (GsRadioButton* sibling : Group()) {
        if (sibling != this)
            sibling->SetChecked(false);
    }
}

std::vector<GsRadioButton*> GsRadioButton::Group() const {
    std::vector<GsRadioButton*> group;
    vcl::TWinControl* parent = GetParent();
    if (parent == nullptr)
        return group;
    for (int i = 0; i < parent->GetControlCount(); ++i) {
        auto* sibling = dynamic_cast<GsRadioButton*>(parent->GetControl(i));
        if (sibling != nullptr && sibling->GetGroupIndex() == m_groupIndex)
            group.push_back(sibling);
    }
    return group;
}

bool GsRadioButton::TakesTabFocus() const {
    if (!GsCustomButton::TakesTabFocus())
        return false;
    if (m_checked)
        return true;
    // No button of the group is a stop while another one is checked; with none checked,
    // the first that can take the focus is.
    for (GsRadioButton* sibling : Group()) {
        if (sibling->GetChecked() && sibling->GsCustomButton::TakesTabFocus())
            return false;
    }
    for (GsRadioButton* sibling : Group()) {
        if (sibling->GsCustomButton::TakesTabFocus())
            return sibling == this;
    }
    return false;
}

void GsRadioButton::KeyDown(WORD& key, vcl::TShiftState shift) {
    int step = 0;
    if (key == VK_LEFT || key == VK_UP)
        step = -1;
    else if (key == VK_RIGHT || key == VK_DOWN)
        step = 1;
    if (step == 0 || shift.Contains(vcl::ssAlt) || shift.Contains(vcl::ssCtrl)) {
        GsCustomButton::KeyDown(key, shift);
        return;
    }
    std::vector<GsRadioButton*> group;
    for (GsRadioButton* sibling : Group()) {
        if (sibling == this || sibling->CanFocus())
            group.push_back(sibling);
    }
    const auto count = static_cast<int>(group.size());
    int index = 0;
    while (index < count && group[static_cast<std::size_t>(index)] != this)
        ++index;
    key = 0;
    if (count < 2)
        return;
    GsRadioButton* next = group[static_cast<std::size_t>((index + step + count) % count)];
    next->SetFocus();
    next->Click();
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
