#pragma once
// TImage: a window-less control that shows a picture, unscaled from its top-left corner,
// centred, or stretched to the control. With AutoSize on it takes the picture's size
// whenever the picture changes. A bitmap marked Transparent leaves its transparent colour
// out, so the parent shows through there.

#include "vcl/core/Picture.h"
#include "vcl/win/GraphicControl.h"

namespace vcl {

class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* owner);
    ~TImage() override;

    const char* ClassName() const override { return "TImage"; }

    TPicture* GetPicture() { return &m_picture; }
    void SetPicture(const TPicture* picture) { m_picture.Assign(picture); }
    bool GetStretch() const { return m_stretch; }
    void SetStretch(bool stretch);
    bool GetCenter() const { return m_center; }
    void SetCenter(bool center);

protected:
    void Paint() override;
    bool CanAutoSize(int& newWidth, int& newHeight) override;
    void Resize() override;
    void Loaded() override;
    virtual void PictureChanged(TObject* sender);

private:
    void UpdateOpaque();

    TPicture m_picture;
    bool m_stretch = false;
    bool m_center = false;
};

} // namespace vcl
