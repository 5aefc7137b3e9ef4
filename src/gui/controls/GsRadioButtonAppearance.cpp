#include "gui/controls/GsRadioButtonAppearance.h"

#include "vcl/core/Exceptions.h"

namespace gs {

GsRadioButtonAppearance::GsRadioButtonAppearance(const TAppearanceChangeEvent& onChange)
    : m_onChange(onChange) {
    const TAppearanceChangeEvent forward(this, &GsRadioButtonAppearance::SetChanged);
    m_unchecked = std::make_unique<GsButtonAppearance>(forward);
    m_checked = std::make_unique<GsButtonAppearance>(forward);
}

GsRadioButtonAppearance::~GsRadioButtonAppearance() = default;

void GsRadioButtonAppearance::SetChecked(const GsButtonAppearance* appearance) {
    if (appearance != m_checked.get())
        m_checked->Assign(appearance);
}

void GsRadioButtonAppearance::SetUnchecked(const GsButtonAppearance* appearance) {
    if (appearance != m_unchecked.get())
        m_unchecked->Assign(appearance);
}

vcl::TBitmap* GsRadioButtonAppearance::GetStateBitmap(bool checked, int state, int& shown) {
    shown = ShownRadioState(checked, state, m_unchecked->GetPresent(), m_checked->GetPresent());
    if (shown >= kCheckedShownOffset)
        return m_checked->Bitmap(static_cast<GsButtonState>(shown - kCheckedShownOffset));
    return m_unchecked->Bitmap(static_cast<GsButtonState>(shown));
}

void GsRadioButtonAppearance::AssignTo(vcl::TPersistent* dest) const {
    auto* other = vcl::CheckedCast<GsRadioButtonAppearance>(dest);
    if (other == this)
        return;
    other->m_unchecked->Assign(m_unchecked.get());
    other->m_checked->Assign(m_checked.get());
}

void GsRadioButtonAppearance::SetChanged(vcl::TObject* sender, int index) {
    vcl::Fire(m_onChange, this, sender == m_checked.get() ? index + kCheckedShownOffset : index);
}

} // namespace gs
