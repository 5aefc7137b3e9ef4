#pragma once
// GsImage: a window-less picture that can show a 32-bit picture with its alpha channel
// over whatever its parent painted beneath it, optionally at a reduced opacity.
//
// With AlphaChannel on and a pf32bit picture, the picture is blended unscaled from the
// control's top-left corner (AlphaBlend adds AlphaValue as an extra opacity, with the
// darkening rule of the layer blend). Otherwise the picture is stretched to the control,
// opaque. With AutoSize on the control takes the picture's size whenever the picture
// changes.

#include "vcl/core/Picture.h"
#include "vcl/win/GraphicControl.h"

#include <cstdint>

namespace gs {

class GsImage : public vcl::TGraphicControl {
public:
    explicit GsImage(vcl::TComponent* owner);
    ~GsImage() override;

    const char* ClassName() const override { return "GsImage"; }

    vcl::TPicture* GetPicture() { return &m_picture; }
    // Copies the picture into the control's own.
    void SetPicture(const vcl::TPicture* picture) { m_picture.Assign(picture); }

    bool GetAlphaChannel() const { return m_alphaChannel; }
    void SetAlphaChannel(bool alphaChannel);
    bool GetAlphaBlend() const { return m_alphaBlend; }
    void SetAlphaBlend(bool alphaBlend);
    std::uint8_t GetAlphaValue() const { return m_alphaValue; }
    // Shows only while AlphaBlend is on; otherwise it is kept for later.
    void SetAlphaValue(std::uint8_t alphaValue);

protected:
    void Paint() override;
    bool CanAutoSize(int& newWidth, int& newHeight) override;
    // The picture's change handler: resizes an AutoSize control and repaints.
    virtual void PictureChanged(vcl::TObject* sender);

private:
    vcl::TPicture m_picture;
    bool m_alphaChannel = false;
    bool m_alphaBlend = false;
    std::uint8_t m_alphaValue = 255;
};

} // namespace gs
