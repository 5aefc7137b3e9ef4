#include "vcl/win/Image.h"

namespace vcl {

TImage::TImage(TComponent* owner) : TGraphicControl(owner) {
    SetControlStyle(GetControlStyle().With(csReplicatable));
    StoreBounds(0, 0, 105, 105);
    m_picture.SetOnChange(TNotifyEvent(this, &TImage::PictureChanged));
}

TImage::~TImage() {
    m_picture.SetOnChange(TNotifyEvent());
}

void TImage::SetStretch(bool stretch) {
    if (stretch == m_stretch)
        return;
    m_stretch = stretch;
    UpdateOpaque();
    Invalidate();
}

void TImage::SetCenter(bool center) {
    if (center == m_center)
        return;
    m_center = center;
    Invalidate();
}

void TImage::Paint() {
    TBitmap* bitmap = m_picture.GetBitmap();
    if (bitmap->Empty())
        return;
    TCanvas* canvas = GetCanvas();
    if (m_stretch) {
        canvas->StretchDraw(GetClientRect(), bitmap);
    } else if (m_center) {
        canvas->Draw((GetWidth() - bitmap->GetWidth()) / 2, (GetHeight() - bitmap->GetHeight()) / 2,
                     bitmap);
    } else {
        canvas->Draw(0, 0, bitmap);
    }
}

bool TImage::CanAutoSize(int& newWidth, int& newHeight) {
    const bool designing = GetComponentState().Contains(TComponentStateFlag::csDesigning);
    if (!designing || (m_picture.GetWidth() > 0 && m_picture.GetHeight() > 0)) {
        const TAlign align = GetAlign();
        if (align == alNone || align == alLeft || align == alRight)
            newWidth = m_picture.GetWidth();
        if (align == alNone || align == alTop || align == alBottom)
            newHeight = m_picture.GetHeight();
    }
    return true;
}

void TImage::Resize() {
    // Grown beyond its picture, the image no longer covers its rectangle: the parent must
    // paint beneath it again.
    UpdateOpaque();
    TGraphicControl::Resize();
}

void TImage::Loaded() {
    // Sizes set while loading did not call Resize.
    UpdateOpaque();
    TGraphicControl::Loaded();
}

void TImage::PictureChanged(TObject*) {
    if (GetAutoSize() && m_picture.GetWidth() > 0 && m_picture.GetHeight() > 0)
        SetBounds(GetLeft(), GetTop(), m_picture.GetWidth(), m_picture.GetHeight());
    UpdateOpaque();
    Invalidate();
}

void TImage::UpdateOpaque() {
    // A picture that covers the whole control lets the parent skip painting beneath it.
    const TBitmap* bitmap = m_picture.GetBitmap();
    const bool opaque =
        !bitmap->Empty() && !bitmap->GetTransparent() &&
        (m_stretch || (bitmap->GetWidth() >= GetWidth() && bitmap->GetHeight() >= GetHeight()));
    const TControlStyle style = GetControlStyle();
    SetControlStyle(opaque ? style.With(csOpaque) : style.Without(csOpaque));
}

} // namespace vcl
