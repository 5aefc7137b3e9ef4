#pragma once
// GsButtonOuterGlowTextEffect: a push button's six glow-text styles. Raised exists from
// the start; the others are made from Raised when they are first asked for:
//   Sunken    Raised's font, offset (2, 2), every other value as a new style has it
//   Hovered, Focused, Active   a copy of Raised
//   Disabled  a copy of Raised with the font colour clGrayText
// so values set on Raised later do not reach a style that already exists. The button's
// font goes to Raised; set it before touching the other styles.
//
// The styles belong to the set; the setters copy into them.

#include "gui/controls/GsButtonState.h"
#include "gui/controls/GsCtrlTextEffect.h"
#include "gui/controls/GsTextRadiationEffect.h"

#include <array>
#include <memory>

namespace gs {

class GsButtonOuterGlowTextEffect : public GsCtrlTextEffect {
public:
    explicit GsButtonOuterGlowTextEffect(const vcl::TNotifyEvent& onChange = {});
    ~GsButtonOuterGlowTextEffect() override;

    const char* ClassName() const override { return "GsButtonOuterGlowTextEffect"; }

    GsTextRadiationEffect* GetRaised() const { return Style(GsButtonState::Raised); }
    GsTextRadiationEffect* GetSunken() const { return Style(GsButtonState::Sunken); }
    GsTextRadiationEffect* GetHovered() const { return Style(GsButtonState::Hovered); }
    GsTextRadiationEffect* GetDisabled() const { return Style(GsButtonState::Disabled); }
    GsTextRadiationEffect* GetFocused() const { return Style(GsButtonState::Focused); }
    GsTextRadiationEffect* GetActive() const { return Style(GsButtonState::Active); }
    void SetRaised(const GsTextRadiationEffect* style) { SetStyle(GsButtonState::Raised, style); }
    void SetSunken(const GsTextRadiationEffect* style) { SetStyle(GsButtonState::Sunken, style); }
    void SetHovered(const GsTextRadiationEffect* style) { SetStyle(GsButtonState::Hovered, style); }
    void SetDisabled(const GsTextRadiationEffect* style) {
        SetStyle(GsButtonState::Disabled, style);
    }
    void SetFocused(const GsTextRadiationEffect* style) { SetStyle(GsButtonState::Focused, style); }
    void SetActive(const GsTextRadiationEffect* style) { SetStyle(GsButtonState::Active, style); }

    // The state's style, made on first use.
    GsTextRadiationEffect* Style(GsButtonState state) const;
    // Copies the style into the state's own (nothing when it is that very style).
    void SetStyle(GsButtonState state, const GsTextRadiationEffect* style);
    // Whether the state's style has been made yet.
    bool HasStyle(GsButtonState state) const;

    // Any state outside 1-5 draws in the Raised style; the checked flag means nothing here.
    GsOuterGlowTextEffectPainter* GetStatePainter(bool checked, int state) override;

protected:
    // Copies all six styles into another GsButtonOuterGlowTextEffect, making the missing
    // ones on both sides; EInvalidCast for an object of another class.
    void AssignTo(vcl::TPersistent* dest) const override;

private:
    std::unique_ptr<GsTextRadiationEffect> MakeStyle(GsButtonState state) const;

    // Made on first read, also through a const set: the styles are the set's cache of what
    // Raised looked like then.
    mutable std::array<std::unique_ptr<GsTextRadiationEffect>, kButtonStateCount> m_styles;
    vcl::TNotifyEvent m_forward;
};

} // namespace gs
