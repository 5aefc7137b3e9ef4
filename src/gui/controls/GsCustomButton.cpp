#include "gui/controls/GsCustomButton.h"

#include "gui/graphics/canvas.h"

#include <memory>

namespace gs {

GsCustomButton::GsCustomButton(vcl::TComponent* owner) : GsCustomControl(owner) {
    SetControlStyle(GetControlStyle().With(vcl::csOpaque));
    InitAutoSize(true);
}

GsCustomButton::~GsCustomButton() = default;

void GsCustomButton::SetInputBkgnd(vcl::TBitmap* background) {
    if (background == m_inputBkgnd)
        return;
    m_inputBkgnd = background;
    Repaint();
}

void GsCustomButton::SetWordWrap(bool wordWrap) {
    if (wordWrap == m_wordWrap)
        return;
    m_wordWrap = wordWrap;
    Invalidate();
}

int GsCustomButton::PaintFrom(GsCtrlAppearance* appearance, bool checked, GsButtonState state) {
    int shown = 0;
    const vcl::TBitmap* bitmap =
        appearance->GetStateBitmap(checked, static_cast<int>(state), shown);
    const int reduced = shown >= kCheckedShownOffset ? shown - kCheckedShownOffset : shown;
    vcl::TBitmap face;
    face.Assign(bitmap);
    DrawFace(&face, reduced);
    m_shownIndex = reduced;
    return shown;
}

void GsCustomButton::DrawFace(vcl::TBitmap* face, int state) {
    const int width = GetWidth();
    const int height = GetHeight();
    if (face->GetPixelFormat() == vcl::pf32bit && m_inputBkgnd != nullptr && width > 0 &&
        height > 0) {
        const TRect client = vcl::Rect(0, 0, width, height);
        vcl::TBitmap composed;
        composed.SetPixelFormat(vcl::pf24bit);
        composed.SetSize(width, height);
        CopyBitmapToCanvas(vcl::GetBitmapCanvas(&composed), client, m_inputBkgnd,
                           vcl::Point(GetLeft(), GetTop()));
        // Clipped, so that a state bitmap smaller than the control leaves the background
        // showing instead of being read beyond its end.
        BlendLayerClipped(&composed, client, face, vcl::Point(0, 0), 255);
        face->Assign(&composed);
    }
    if (!GetCaption().empty() && !face->Empty())
        DrawCaption(face, state);
    GetCanvas()->Draw(0, 0, face);
}

void GsCustomButton::DrawCaption(vcl::TBitmap* face, int state) {
    const UINT format = DT_CENTER | (m_wordWrap ? DT_WORDBREAK : DT_VCENTER | DT_SINGLELINE);
    GetTextPainter(state)->PaintText(face, GetCaption(), GetClientRect(), format, false);
}

bool GsCustomButton::FitToRaised(const vcl::TBitmap* raised, int& newWidth, int& newHeight) const {
    if (raised->GetWidth() == GetWidth() && raised->GetHeight() == GetHeight())
        return false;
    newWidth = raised->GetWidth();
    newHeight = raised->GetHeight();
    return true;
}

void GsCustomButton::AppearanceChanged(int index, int shownIndex) {
    if (index == 0)
        SetBounds(GetLeft(), GetTop(), 0, 0);
    if (GetComponentState().Contains(vcl::TComponentStateFlag::csLoading))
        return;
    if (index == shownIndex)
        Invalidate();
}

bool GsCustomButton::DoAccessibleAction() {
    if (!GetEnabled() || !GetVisible())
        return false;
    Click();
    return true;
}

} // namespace gs
