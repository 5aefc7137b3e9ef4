#pragma once
// GsRadioButtonAppearance: a radio button's looks, one GsButtonAppearance while unchecked
// and one while checked, both owned by this set. A change in the unchecked set reports the
// bitmap's index 0-5, one in the checked set 6-11.
//
// A checked button shows the checked set's bitmap when that set has one for the state
// after its own fall-back, else the unchecked set's (ShownRadioState).

#include "gui/controls/GsButtonAppearance.h"

#include <memory>

namespace gs {

class GsRadioButtonAppearance : public GsCtrlAppearance {
public:
    explicit GsRadioButtonAppearance(const TAppearanceChangeEvent& onChange = {});
    ~GsRadioButtonAppearance() override;

    const char* ClassName() const override { return "GsRadioButtonAppearance"; }

    // The two sets stay the ones this set made: the setters copy into them.
    GsButtonAppearance* GetChecked() const { return m_checked.get(); }
    void SetChecked(const GsButtonAppearance* appearance);
    GsButtonAppearance* GetUnchecked() const { return m_unchecked.get(); }
    void SetUnchecked(const GsButtonAppearance* appearance);

    vcl::TBitmap* GetStateBitmap(bool checked, int state, int& shown) override;

protected:
    // Copies both sets into another GsRadioButtonAppearance; EInvalidCast for an object of
    // another class.
    void AssignTo(vcl::TPersistent* dest) const override;

private:
    void SetChanged(vcl::TObject* sender, int index);

    std::unique_ptr<GsButtonAppearance> m_checked;
    std::unique_ptr<GsButtonAppearance> m_unchecked;
    TAppearanceChangeEvent m_onChange;
};

} // namespace gs
