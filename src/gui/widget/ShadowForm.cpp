#include "gui/widget/ShadowForm.h"

#include "gui/widget/PremultiplyAlpha.h"
#include "gui/widget/ShadowPictures.h"
#include "layout/Layout.h"

namespace gs {

namespace {

constexpr vcl::TColor kDesignColorKey = RGB(255, 0, 255);

} // namespace

TDropShadowForm::TDropShadowForm(vcl::TComponent* owner, vcl::TForm* ownerForm)
    : TForm(owner), m_ownerForm(ownerForm) {}

void TDropShadowForm::Build(const Design& design, const std::string& pictureFile,
                            const PictureSource& designPictures) {
    // The owner's picture set: the shadow's offsets and blur are drawn into it.
    m_pictures = designPictures.AtScale(vcl::TDisplayScale::ForDpi(m_ownerForm->GetDpi()));
    m_pictureFile = pictureFile;
    SetName(design.name);
    SetCaption(design.name);
    SetBorderStyle(vcl::bsNone);
    SetScaled(false);
    GetFont()->SetName("MS Sans Serif");
    GetFont()->SetHeight(-layout::kFormFontHeight);
    SetClientWidth(design.clientWidth);
    SetClientHeight(design.clientHeight);
    m_background = new vcl::TImage(this);
    m_background->SetName("Background");
    m_background->SetBounds(0, 0, design.backgroundWidth, design.backgroundHeight);
    m_background->SetParent(this);

    vcl::TBitmap* picture = LoadPicture();

    m_formMaker.SetDraggable(false);
    m_formMaker.SetPerPixelAlpha(true);
    m_formMaker.SetClickThrough(true);
    // Only stored: the picture's own key replaces it when the maker attaches, and the
    // per-pixel path ignores keys anyway.
    m_formMaker.SetColorKey(kDesignColorKey);
    m_formMaker.SetUseColorKey(true);
    m_formMaker.Attach(m_background);
    // The window now holds the picture itself: a per-pixel window shows what it was handed,
    // whether it is moved, hidden, shown or drawn again, and is never painted. The form's
    // own copy would only take memory for as long as the program runs.
    picture->SetSize(0, 0);

    SetLeft(m_ownerForm->GetLeft());
    SetTop(m_ownerForm->GetTop());
}

TDropShadowForm::~TDropShadowForm() = default;

vcl::TBitmap* TDropShadowForm::LoadPicture() {
    vcl::TBitmap* picture = m_background->GetPicture()->GetBitmap();
    picture->SetPixelFormat(vcl::pf32bit);
    m_pictures.Load(m_pictureFile, *picture);
    // Once: the per-pixel window takes premultiplied pixels, and a second run would darken.
    PremultiplyAlpha(picture);
    return picture;
}

void TDropShadowForm::SetScale(const vcl::TDisplayScale& scale) {
    if (scale == m_pictures.scale)
        return;
    m_pictures = m_pictures.AtScale(scale);
    vcl::TBitmap* picture = LoadPicture();
    SetClientSize(picture->GetWidth(), picture->GetHeight());
    m_formMaker.ApplyToForm(this, m_background);
    picture->SetSize(0, 0);
}

void TDropShadowForm::CreateParams(vcl::TCreateParams& params) {
    TForm::CreateParams(params);
    params.Style |= WS_POPUP;
    // A shadow is part of its owner's look, not a window of its own: it never takes the
    // activation or the keyboard from the owner and shows neither in the task bar nor in
    // the window switcher.
    params.ExStyle |= WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW;
    params.WndParent = m_ownerForm->GetHandle();
}

void TDropShadowForm::SetVisible(bool visible) {
    // Without per-pixel layered windows the shadow would be an opaque black rectangle.
    TForm::SetVisible(visible && m_formMaker.IsEnabled());
}

TShadowForm::TShadowForm(vcl::TComponent* owner, vcl::TForm* ownerForm, LayoutSize layout,
                         const PictureSource& pictures)
    : TDropShadowForm(owner, ownerForm) {
    Build(Design{"ShadowForm", 688, 446, 113, 105}, ShadowPictureFile(layout), pictures);
}

TWarnShadow::TWarnShadow(vcl::TComponent* owner, vcl::TForm* ownerForm,
                         const PictureSource& pictures)
    : TDropShadowForm(owner, ownerForm) {
    Build(Design{"WarnShadow", 501, 293, 129, 81}, kWarnShadowPictureFile, pictures);
}

} // namespace gs
