#pragma once
// GsCustomButton: a skinned button that draws itself from a state bitmap and a glow-text
// style. Each paint copies the bitmap of the state it shows (the appearance's own bitmap is
// never drawn on), lays it over the part of the input background that lies under the
// control, draws the caption onto it in the state's style and puts the result on the
// window in one piece.
//
// InputBkgnd is borrowed: the parent's background bitmap, in the parent's client
// coordinates (the control's Left and Top find its part). Whoever sets it keeps it alive
// for as long as the button lives; a picture's bitmap qualifies, since a TPicture keeps
// the same bitmap object for its whole life and loads new pixels into it. Without an input
// background, or with a face that is not 32-bit, the face is drawn as it is.
//
// The control's size follows the Raised bitmap (CanResize in the buttons).

#include "gui/controls/GsButtonState.h"
#include "gui/controls/GsCtrlAppearance.h"
#include "gui/controls/GsCustomControl.h"
#include "gui/controls/GsOuterGlowTextEffectPainter.h"

namespace gs {

class GsCustomButton : public GsCustomControl {
public:
    explicit GsCustomButton(vcl::TComponent* owner);
    ~GsCustomButton() override;

    const char* ClassName() const override { return "GsCustomButton"; }

    // A screen reader's default action on an enabled, visible button clicks it.
    bool DoAccessibleAction() override;

    vcl::TBitmap* GetInputBkgnd() const { return m_inputBkgnd; }
    // Repaints at once when the bitmap is another one.
    void SetInputBkgnd(vcl::TBitmap* background);

    bool GetWordWrap() const { return m_wordWrap; }
    // Off: one line, centred both ways. On: centred lines broken at words, from the top.
    virtual void SetWordWrap(bool wordWrap);

    // The shown index (GsButtonState.h, reduced to 0-5) of the last painted face; -1
    // before the first paint.
    int GetShownIndex() const { return m_shownIndex; }

protected:
    // Draws the caption onto the face in the style of the shown state.
    virtual void DrawCaption(vcl::TBitmap* face, int state);
    // The painter of the shown state's glow-text style.
    virtual GsOuterGlowTextEffectPainter* GetTextPainter(int state) = 0;

    // Composes the face over the input background, adds the caption and shows it.
    void DrawFace(vcl::TBitmap* face, int state);
    // Paints the look the appearance has for the state (checked: a radio button's checked
    // look) and returns the appearance's shown index, unreduced (0-11).
    int PaintFrom(GsCtrlAppearance* appearance, bool checked, GsButtonState state);
    // CanResize for a button whose size is its Raised bitmap's.
    bool FitToRaised(const vcl::TBitmap* raised, int& newWidth, int& newHeight) const;
    // An appearance's bitmap changed: a new Raised bitmap (index 0) resizes the control,
    // and the bitmap on show (`shownIndex`, in the appearance's numbering) repaints it.
    void AppearanceChanged(int index, int shownIndex);

private:
    vcl::TBitmap* m_inputBkgnd = nullptr;
    int m_shownIndex = -1;
    bool m_wordWrap = false;
};

} // namespace gs
