/*
 * Builds a borderless modal dialog from a picture set chosen by display scale and keeps it matched
 * to the monitor it sits on. The constructor loads the background, lets the form maker fit the
 * form to it, then creates the controls over it. A change of scale repeats the loading and the
 * creation but not the attaching, so those two steps stand in methods of their own. Both read the
 * scale from m_pictures, which therefore has to be set before either runs. The shadow is optional,
 * and each use of it tests for null.
 */
#include "app/shell/WarnForm.h"

#include "app/monitor/ViewBuilder.h"
#include "app/shell/WindowPlacement.h"
#include "gui/widget/ShadowForm.h"
#include "layout/Layout.h"
#include "vcl/win/Application.h"
#include "vcl/win/BitmapResource.h"
#include "vcl/win/Screen.h"

namespace {

// The parentheses around vcl::RGB keep the Windows headers' function-like macro RGB from expanding
// here.
constexpr vcl::TColor Rgb(int r, int g, int b) {
    return (vcl::RGB)(r, g, b);
}

constexpr vcl::TColor kTitleColor = Rgb(241, 43, 40);
constexpr vcl::TColor kMessageColor = Rgb(205, 205, 205);
constexpr vcl::TModalResult kClosed = 1;

} // namespace

TWarnForm::TWarnForm(vcl::TComponent* owner, const gs::PictureSource& designPictures)
    : TForm(owner) {
    // Drawn for the picture set nearest to the DPI it opens at.
    m_pictures = designPictures.AtScale(vcl::TDisplayScale::ForDpi(GetDpi()));
    // The form as designed; the form maker fits it to its background when it attaches, so
    // the design size never shows.
    SetName("WarnForm");
    SetCaption("WarnForm");
    SetBorderStyle(vcl::bsNone);
    SetScaled(false);
    SetClientWidth(467);
    SetClientHeight(247);
    SetOnShow(vcl::TNotifyEvent(this, &TWarnForm::FormShow));
    m_background = new vcl::TImage(this);
    m_background->SetName("Background");
    m_background->SetParent(this);
    m_background->SetBounds(0, 0, layout::kDialogSize.width, layout::kDialogSize.height);
    // The image takes the size of whatever picture is loaded into it; DpiChanged relies on this
    // when it sizes the form from the image.
    m_background->SetAutoSize(true);
    LoadBackground();

    m_formMaker.Attach(m_background);
    CreateControls();
}

void TWarnForm::LoadBackground() {
    vcl::TBitmap* background = m_background->GetPicture()->GetBitmap();
    if (m_pictures.scale.IsDesign()) {
        vcl::LoadBitmapResource(background, GetModuleHandleA(nullptr), "BG_WARNING");
        return;
    }
    m_pictures.Load("background_warning.png", *background);
    // The set's picture ends up as 24-bit, without an alpha channel.
    background->SetPixelFormat(vcl::pf24bit);
}

// Two DPI values can share one nearest picture set. The scale is then equal, the controls are kept
// and only the bounds change.
void TWarnForm::DpiChanged(int dpi, const vcl::TRect& suggested) {
    const vcl::TDisplayScale scale = vcl::TDisplayScale::ForDpi(dpi);
    if (scale != m_pictures.scale) {
        // The controls drawn for the old scale go; the message stays.
        const std::string message = m_messageLabel->GetCaption();
        // This list has to match what CreateControls makes: a control missing here would stay on
        // the form at the old scale, under its replacement.
        for (vcl::TControl* control : std::initializer_list<vcl::TControl*>{
                 m_titleLabel, m_messageLabel, m_picture, m_okButton, m_closeButton})
            delete control;
        // The new scale comes first, since loading, label placement and font heights all read it.
        m_pictures = m_pictures.AtScale(scale);
        LoadBackground();
        // The form maker sized the form once, when it attached; a new picture sets it anew.
        SetClientSize(m_background->GetWidth(), m_background->GetHeight());
        CreateControls();
        m_messageLabel->SetCaption(message);
        if (m_shadow != nullptr)
            m_shadow->SetScale(scale);
    }
    // Comes last, so that the suggested rectangle has the final say over the size set above.
    SetBounds(suggested.Left, suggested.Top, suggested.Width(), suggested.Height());
}

bool TWarnForm::GetSizeForDpi(int dpi, vcl::TPoint& windowSize) {
    const vcl::TDisplayScale scale = vcl::TDisplayScale::ForDpi(dpi);
    windowSize = {scale.Scale(layout::kDialogSize.width), scale.Scale(layout::kDialogSize.height)};
    return true;
}

TWarnForm::~TWarnForm() = default;

// Takes left and top in unscaled design units and scales them itself, so callers must not scale
// them first.
vcl::TLabel* TWarnForm::CreateLabel(vcl::TColor color, int left, int top) {
    auto* label = new vcl::TLabel(this);
    label->SetParent(this);
    label->GetFont()->SetName("Arial");
    label->GetFont()->SetColor(color);
    // A negative height asks for the character height, without the font's internal leading.
    label->GetFont()->SetHeight(-m_pictures.scale.Scale(layout::kDialogFontHeight));
    label->SetTransparent(true);
    label->SetLeft(m_pictures.scale.Scale(left));
    label->SetTop(m_pictures.scale.Scale(top));
    return label;
}

// Overwrites the five control pointers without deleting what they held. The background must
// already be loaded, because both buttons are given its bitmap.
void TWarnForm::CreateControls() {
    m_titleLabel = CreateLabel(kTitleColor, layout::kDialogTitleAt.x, layout::kDialogTitleAt.y);
    m_titleLabel->SetCaption("Warning :");
    m_titleLabel->GetFont()->SetStyle(m_titleLabel->GetFont()->GetStyle().Include(vcl::fsBold));
    m_titleLabel->SetAutoSize(true);

    m_messageLabel = CreateLabel(kMessageColor, layout::kMessageAt.x, layout::kMessageAt.y);
    // The box keeps a fixed size, so a long text wraps within it and does not widen the label.
    m_messageLabel->SetAutoSize(false);
    m_messageLabel->SetWordWrap(true);
    m_messageLabel->SetHeight(m_pictures.scale.Scale(layout::kMessageSize.height));
    m_messageLabel->SetWidth(m_pictures.scale.Scale(layout::kMessageSize.width));

    m_picture = new gs::GsImage(this);
    m_picture->SetParent(this);
    m_pictures.Load("warning_pic01.png", *m_picture->GetPicture()->GetBitmap());
    m_picture->SetAutoSize(true);
    m_picture->SetAlphaChannel(true);
    m_picture->SetLeft(m_pictures.scale.Scale(layout::kDialogPictureAt.x));
    m_picture->SetTop(m_pictures.scale.Scale(layout::kDialogPictureAt.y));

    vcl::TBitmap* background = m_background->GetPicture()->GetBitmap();
    m_okButton =
        CreateButton(this, m_pictures, layout::kOkAt.x, layout::kOkAt.y,
                     {"button01_n.png", "button01_d.png", "button01_o.png", "button01_un.png", ""},
                     "Ok", "Ok", background);
    m_okButton->SetModalResult(kClosed);
    m_closeButton =
        CreateButton(this, m_pictures, layout::kDialogCloseAt.x, layout::kDialogCloseAt.y,
                     {"close_n.png", "close_d.png", "close_o.png", "", "close_f.png"}, nullptr,
                     "Close", background);
    m_closeButton->SetModalResult(kClosed);
}

vcl::AccessibleInfo TWarnForm::DescribeAccessible() const {
    vcl::AccessibleInfo info = TForm::DescribeAccessible();
    info.role = vcl::AccessibleRole::Dialog;
    // Replaces the name from the base form, so the title of the application is announced and not
    // the internal caption "WarnForm".
    info.name = vcl::Application->GetTitle();
    return info;
}

// The indexes 0 to 3 must agree with GetAccessibleChildCount. The controls are looked up at each
// call, so after a rescale the new ones are returned.
std::shared_ptr<vcl::AccessibleNode> TWarnForm::GetAccessibleChild(int index) const {
    switch (index) {
    case 0:
        return m_titleLabel->GetAccessibleNode();
    case 1:
        return m_messageLabel->GetAccessibleNode();
    case 2:
        return m_okButton->GetAccessibleNode();
    case 3:
        return m_closeButton->GetAccessibleNode();
    default:
        return nullptr;
    }
}

vcl::TModalResult TWarnForm::ShowWarning(const std::string& text) {
    m_messageLabel->SetCaption(text);
    return ShowModal();
}

// Placed at show time from the form's current size. A 467 by 247 window on a 1920 by 1080 screen
// gets left (1920 - 467) / 2 = 726 and top (1080 - 247) / 2 = 416, unless the work area shifts it.
void TWarnForm::FormShow(vcl::TObject*) {
    const vcl::TPoint place =
        PlaceInWorkArea(GetWidth(), GetHeight(), vcl::Screen->GetWidth(), vcl::Screen->GetHeight(),
                        vcl::Screen->GetWorkAreaRect());
    SetLeft(place.x);
    SetTop(place.y);
    if (m_shadow != nullptr)
        m_shadow->SetVisible(true);
}

// Goes through the buttons' own Click, so a key closes the dialog with the same result as the
// mouse. True means the key was used; other keys return false.
bool TWarnForm::DialogKey(WORD key) {
    if (key == VK_RETURN) {
        m_okButton->Click();
        return true;
    }
    if (key == VK_ESCAPE) {
        m_closeButton->Click();
        return true;
    }
    return false;
}

// The shadow takes the dialog's top-left corner and keeps its own size; the message still goes on
// to the base form.
void TWarnForm::Dispatch(vcl::TMessage& message) {
    // One move, as the main window's shadow follows it.
    if (message.Msg == WM_MOVE && m_shadow != nullptr)
        m_shadow->SetBounds(GetLeft(), GetTop(), m_shadow->GetWidth(), m_shadow->GetHeight());
    TForm::Dispatch(message);
}
