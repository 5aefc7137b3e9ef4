#pragma once
// GsButton: the skinned push button (the windows' close buttons, the dialog's Ok button).
// It shows the bitmap of its state from Appearance, falling back as the appearance says,
// and its caption in the matching style of TextEffect. Its size is the Raised bitmap's.
//
// A click sets the parent form's ModalResult to the button's (so a modal form closes with
// it) and fires OnClick. Space and Enter only show the pressed look: the button has no
// keyboard click.
//
// The control's Font is the caption's font: every change of it goes to TextEffect's Raised
// style, and from there to the other styles when they are first made.

#include "gui/controls/GsButtonAppearance.h"
#include "gui/controls/GsButtonOuterGlowTextEffect.h"
#include "gui/controls/GsCustomButton.h"
#include "vcl/win/Form.h"

#include <memory>

namespace gs {

class GsButton : public GsCustomButton {
public:
    explicit GsButton(vcl::TComponent* owner);
    ~GsButton() override;

    const char* ClassName() const override { return "GsButton"; }

    vcl::TModalResult GetModalResult() const { return m_modalResult; }
    void SetModalResult(vcl::TModalResult result) { m_modalResult = result; }

    // Both are the button's own; their parts are changed in place (the setters copy).
    GsButtonAppearance* GetAppearance() const { return m_appearance.get(); }
    void SetAppearance(const GsButtonAppearance* appearance);
    GsButtonOuterGlowTextEffect* GetTextEffect() const { return m_textEffect.get(); }
    void SetTextEffect(const GsButtonOuterGlowTextEffect* textEffect);

    // The state chosen for the last paint.
    GsButtonState GetState() const { return m_state; }

    void Click() override;

    // A push button named by its caption, or by its hint when it shows only a picture
    // (the close button: "Close").
    vcl::AccessibleInfo DescribeAccessible() const override;

protected:
    virtual void UpdateState();
    virtual void RepaintFace();

    void Paint() override;
    bool CanResize(int& newWidth, int& newHeight) override;
    GsOuterGlowTextEffectPainter* GetTextPainter(int state) override;
    void FontChanged(vcl::TObject* sender) override;

private:
    void OnAppearanceChange(vcl::TObject* sender, int index);

    vcl::TModalResult m_modalResult = vcl::mrNone;
    std::unique_ptr<GsButtonAppearance> m_appearance;
    GsButtonState m_state = GsButtonState::Raised;
    std::unique_ptr<GsButtonOuterGlowTextEffect> m_textEffect;
};

} // namespace gs
