#pragma once
// GsRadioButton: the skinned radio button of the phase-mode choice. It looks like a button
// (GsButton) with a second set of looks while checked: Appearance and TextEffect each hold
// an unchecked and a checked set.
//
// Checking it (a click, a double click, Space, or Checked set to true) unchecks every other
// GsRadioButton under the same parent with the same GroupIndex. Setting Checked to the
// value it has changes nothing and repaints nothing.
//
// The buttons of a group are one tab stop, entered at the checked one (at the first when
// none is checked), as the system's radio groups are; the arrow keys move the focus to the
// group's previous (left, up) or next (right, down) button, round the end, and click it.
//
// A change of the bitmap it is showing repaints it, in the checked set as in the unchecked
// one: the change's index is compared with the unreduced shown index (6-11 for the checked
// set). Its size is the unchecked Raised bitmap's; its Font goes to the unchecked set's
// Raised style.

#include "gui/controls/GsCustomButton.h"
#include "gui/controls/GsRadioButtonAppearance.h"
#include "gui/controls/GsRadioButtonOuterGlowTextEffect.h"

#include <memory>
#include <vector>

namespace gs {

class GsRadioButton : public GsCustomButton {
public:
    explicit GsRadioButton(vcl::TComponent* owner);
    ~GsRadioButton() override;

    const char* ClassName() const override { return "GsRadioButton"; }

    virtual bool GetChecked() const { return m_checked; }
    virtual void SetChecked(bool checked);
    int GetGroupIndex() const { return m_groupIndex; }
    void SetGroupIndex(int groupIndex) { m_groupIndex = groupIndex; }

    // Both are the button's own; their parts are changed in place (the setters copy).
    GsRadioButtonAppearance* GetAppearance() const { return m_appearance.get(); }
    void SetAppearance(const GsRadioButtonAppearance* appearance);
    GsRadioButtonOuterGlowTextEffect* GetTextEffect() const { return m_textEffect.get(); }
    void SetTextEffect(const GsRadioButtonOuterGlowTextEffect* textEffect);

    // The state chosen for the last paint.
    GsButtonState GetState() const { return m_state; }

    void Click() override;
    void DblClick() override;

    // A radio button, checked as it is; its default action is "Check". A change of the
    // check is announced to screen readers.
    vcl::AccessibleInfo DescribeAccessible() const override;

    bool TakesTabFocus() const override;

protected:
    virtual void UpdateState();
    virtual void RepaintFace();

    void Paint() override;
    bool CanResize(int& newWidth, int& newHeight) override;
    GsOuterGlowTextEffectPainter* GetTextPainter(int state) override;
    void KeyPress(char& key) override;
    void KeyDown(WORD& key, vcl::TShiftState shift) override;
    void FontChanged(vcl::TObject* sender) override;

private:
    void OnAppearanceChange(vcl::TObject* sender, int index);
    void UncheckSiblings();
    // The buttons of this one's group under its parent, in the parent's order.
    std::vector<GsRadioButton*> Group() const;

    std::unique_ptr<GsRadioButtonAppearance> m_appearance;
    GsButtonState m_state = GsButtonState::Raised;
    bool m_checked = false;
    int m_groupIndex = 0;
    std::unique_ptr<GsRadioButtonOuterGlowTextEffect> m_textEffect;
    // The appearance's shown index of the last paint, 6-11 from the checked set; -1 before.
    int m_shownUnreduced = -1;
};

} // namespace gs
