#include "gui/controls/GsImage.h"

#include "gui/graphics/canvas.h"

namespace gs {

GsImage::GsImage(vcl::TComponent* owner) : TGraphicControl(owner) {
    m_picture.SetOnChange(vcl::TNotifyEvent(this, &GsImage::PictureChanged));
}

GsImage::~GsImage() {
    m_picture.SetOnChange(vcl::TNotifyEvent());
}

void GsImage::SetAlphaChannel(bool alphaChannel) {
    if (alphaChannel == m_alphaChannel)
        return;
    m_alphaChannel = alphaChannel;
    PictureChanged(this);
}

void GsImage::SetAlphaBlend(bool alphaBlend) {
    if (alphaBlend == m_alphaBlend)
        return;
    m_alphaBlend = alphaBlend;
    PictureChanged(this);
}

void GsImage::SetAlphaValue(std::uint8_t alphaValue) {
    if (alphaValue == m_alphaValue)
        return;
    m_alphaValue = alphaValue;
    if (m_alphaBlend)
        PictureChanged(this);
}

void GsImage::PictureChanged(vcl::TObject*) {
    if (GetAutoSize() && m_picture.GetWidth() > 0 && m_picture.GetHeight() > 0)
        SetBounds(GetLeft(), GetTop(), m_picture.GetWidth(), m_picture.GetHeight());
    Invalidate();
}

bool GsImage::CanAutoSize(int& newWidth, int& newHeight) {
    const bool designing = GetComponentState().Contains(vcl::TComponentStateFlag::csDesigning);
    if (designing && (m_picture.GetWidth() <= 0 || m_picture.GetHeight() <= 0))
        return true;
    const vcl::TAlign align = GetAlign();
    if (align == vcl::alNone || align == vcl::alLeft || align == vcl::alRight)
        newWidth = m_picture.GetWidth();
    if (align == vcl::alNone || align == vcl::alTop || align == vcl::alBottom)
        newHeight = m_picture.GetHeight();
    return true;
}

void GsImage::Paint() {
    if (GetWidth() == 0 || GetHeight() == 0)
        return;
    vcl::TBitmap* picture = m_picture.GetBitmap();
    if (picture->Empty())
        return;
    const vcl::TRect client = vcl::Rect(0, 0, GetWidth(), GetHeight());
    if (m_alphaChannel && picture->GetPixelFormat() == vcl::pf32bit) {
        // Over what the parent painted here, unscaled, clipped to the picture.
        BlendLayerOnCanvas(GetCanvas(), client, picture, vcl::Point(0, 0),
                           m_alphaBlend ? m_alphaValue : 255);
        return;
    }
    GetCanvas()->StretchDraw(client, picture);
}

} // namespace gs
