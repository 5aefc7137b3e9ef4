#pragma once
// GsRadioButtonOuterGlowTextEffect: a radio button's glow-text styles, one button set while
// unchecked and one while checked. Unchecked exists from the start; Checked is made as a
// copy of Unchecked when it is first asked for. Both belong to this set; the setters copy
// into them.

#include "gui/controls/GsButtonOuterGlowTextEffect.h"

#include <memory>

namespace gs {

class GsRadioButtonOuterGlowTextEffect : public GsCtrlTextEffect {
public:
    explicit GsRadioButtonOuterGlowTextEffect(const vcl::TNotifyEvent& onChange = {});
    ~GsRadioButtonOuterGlowTextEffect() override;

    const char* ClassName() const override { return "GsRadioButtonOuterGlowTextEffect"; }

    GsButtonOuterGlowTextEffect* GetUnchecked() const { return m_unchecked.get(); }
    void SetUnchecked(const GsButtonOuterGlowTextEffect* styles);
    // Made from Unchecked on first use.
    GsButtonOuterGlowTextEffect* GetChecked() const;
    void SetChecked(const GsButtonOuterGlowTextEffect* styles);
    bool HasChecked() const { return m_checked != nullptr; }

    GsOuterGlowTextEffectPainter* GetStatePainter(bool checked, int state) override;

protected:
    // Copies both sets into another GsRadioButtonOuterGlowTextEffect; EInvalidCast for an
    // object of another class.
    void AssignTo(vcl::TPersistent* dest) const override;

private:
    mutable std::unique_ptr<GsButtonOuterGlowTextEffect> m_checked;
    std::unique_ptr<GsButtonOuterGlowTextEffect> m_unchecked;
    vcl::TNotifyEvent m_forward;
};

} // namespace gs
