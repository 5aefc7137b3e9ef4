#include "app/monitor/ViewBuilder.h"

#include "app/monitor/ViewChoices.h"
#include "gui/graphics/image.h"
#include "layout/Layout.h"
#include "vcl/core/Exceptions.h"

#include <utility>

namespace {

constexpr vcl::TColor Rgb(int r, int g, int b) {
    return (vcl::RGB)(r, g, b);
}

constexpr UINT kTrayIconId = 1;
constexpr UINT kTrayCallbackMessage = WM_USER + 90;
constexpr int kBalloonInformation = 2;

constexpr vcl::TColor kButtonFontColor = Rgb(204, 204, 204);
constexpr vcl::TColor kButtonHoveredColor = Rgb(75, 203, 254);
constexpr vcl::TColor kButtonDisabledColor = Rgb(72, 72, 72);
constexpr vcl::TColor kButtonSunkenColor = Rgb(50, 152, 217);

constexpr vcl::TColor kModeLabelColor = Rgb(51, 92, 92);
constexpr vcl::TColor kModeLabelGlowColor = Rgb(38, 61, 61);

void LoadIfNamed(const gs::PictureSource& pictures, const std::string& file, vcl::TBitmap* bitmap) {
    if (!file.empty())
        pictures.Load(file, *bitmap);
}

// The focused picture into Focused and Active both. A missing file is left out: both states
// then fall back to Hovered.
void LoadFocusedIfThere(const gs::PictureSource& pictures, const std::string& file,
                        gs::GsButtonAppearance* appearance) {
    if (file.empty())
        return;
    try {
        pictures.Load(file, *appearance->GetFocused());
    } catch (const vcl::EFOpenError&) {
        return;
    }
    appearance->GetActive()->Assign(appearance->GetFocused());
}

void SetCaptionAndHint(vcl::TControl* control, const char* caption, const char* hint) {
    if (caption != nullptr)
        control->SetCaption(caption);
    if (hint != nullptr) {
        control->SetHint(hint);
        control->SetShowHint(true);
    }
}

} // namespace

gs::GsImage* CreateImage(vcl::TWinControl* owner, const gs::PictureSource& pictures,
                         const std::string& file, int left, int top) {
    const vcl::TDisplayScale& scale = pictures.scale;
    auto* image = new gs::GsImage(owner);
    pictures.Load(file, *image->GetPicture()->GetBitmap());
    image->SetParent(owner);
    image->SetAlphaChannel(true);
    image->SetLeft(scale.Scale(left));
    image->SetTop(scale.Scale(top));
    image->SetAutoSize(true);
    image->SetVisible(true);
    return image;
}

gs::GsButton* CreateButton(vcl::TWinControl* owner, const gs::PictureSource& pictures, int left,
                           int top, const ButtonFiles& files, const char* caption, const char* hint,
                           vcl::TBitmap* inputBackground) {
    const vcl::TDisplayScale& scale = pictures.scale;
    auto* button = new gs::GsButton(owner);
    button->SetParent(owner);
    button->SetLeft(scale.Scale(left));
    button->SetTop(scale.Scale(top));
    gs::GsButtonAppearance* appearance = button->GetAppearance();
    LoadIfNamed(pictures, files.raised, appearance->GetRaised());
    LoadIfNamed(pictures, files.sunken, appearance->GetSunken());
    LoadIfNamed(pictures, files.hovered, appearance->GetHovered());
    LoadIfNamed(pictures, files.disabled, appearance->GetDisabled());
    LoadFocusedIfThere(pictures, files.focused, appearance);
    // The font reaches the Raised text style, from which the other styles are made when
    // first touched below: it has to come first.
    button->GetFont()->SetName("Arial");
    button->GetFont()->SetColor(kButtonFontColor);
    if (!scale.IsDesign())
        button->GetFont()->SetHeight(scale.Scale(button->GetFont()->GetHeight()));
    if (inputBackground != nullptr)
        button->SetInputBkgnd(inputBackground);
    gs::GsButtonOuterGlowTextEffect* effect = button->GetTextEffect();
    effect->GetHovered()->GetFont()->SetColor(kButtonHoveredColor);
    effect->GetDisabled()->GetFont()->SetColor(kButtonDisabledColor);
    effect->GetHovered()->SetColor(kButtonHoveredColor);
    effect->GetHovered()->SetOpacity(160);
    effect->GetHovered()->SetRadius(scale.Scale(layout::kButtonHoverGlowRadius));
    effect->GetSunken()->GetFont()->SetColor(kButtonSunkenColor);
    effect->GetSunken()->SetOffsetX(scale.Scale(1));
    effect->GetSunken()->SetOffsetY(scale.Scale(1));
    SetCaptionAndHint(button, caption, hint);
    button->SetVisible(true);
    return button;
}

gs::GsRadioButton* CreateRadioButton(vcl::TWinControl* owner, const gs::PictureSource& pictures,
                                     int left, int top, const RadioButtonFiles& files,
                                     const char* caption, const char* hint, int groupIndex,
                                     vcl::TBitmap* inputBackground) {
    const vcl::TDisplayScale& scale = pictures.scale;
    auto* radio = new gs::GsRadioButton(owner);
    radio->SetParent(owner);
    radio->SetLeft(scale.Scale(left));
    radio->SetTop(scale.Scale(top));
    gs::GsRadioButtonAppearance* appearance = radio->GetAppearance();
    LoadIfNamed(pictures, files.uncheckedRaised, appearance->GetUnchecked()->GetRaised());
    LoadIfNamed(pictures, files.uncheckedHovered, appearance->GetUnchecked()->GetHovered());
    LoadFocusedIfThere(pictures, files.uncheckedFocused, appearance->GetUnchecked());
    LoadIfNamed(pictures, files.checkedRaised, appearance->GetChecked()->GetRaised());
    LoadIfNamed(pictures, files.checkedHovered, appearance->GetChecked()->GetHovered());
    LoadFocusedIfThere(pictures, files.checkedFocused, appearance->GetChecked());
    radio->SetGroupIndex(groupIndex);
    radio->SetInputBkgnd(inputBackground);
    radio->GetFont()->SetColor(kButtonFontColor);
    radio->GetFont()->SetName("Arial");
    if (!scale.IsDesign())
        radio->GetFont()->SetHeight(scale.Scale(radio->GetFont()->GetHeight()));
    SetCaptionAndHint(radio, caption, hint);
    radio->SetVisible(true);
    return radio;
}

ViewBuilder::ViewBuilder(vcl::TForm* owner, vcl::TBitmap* background, gs::LayoutSize layout,
                         gs::PictureSource pictures)
    : m_owner(owner), m_background(background), m_layout(layout), m_pictures(std::move(pictures)) {}

gs::TsTrayIcon* ViewBuilder::CreateTrayIcon(const std::string& tip) {
    auto* tray = new gs::TsTrayIcon(m_owner, kTrayIconId, kTrayCallbackMessage);
    tray->SetTip(tip);
    tray->SetVisible(true);
    tray->SetBalloonIcon(kBalloonInformation);
    return tray;
}

gs::GsButton* ViewBuilder::CreateCloseButton() {
    return CreateButton(m_owner, m_pictures, GetViewChoices(m_layout).closeButtonLeft,
                        layout::kCloseTop,
                        {"close_n.png", "close_d.png", "close_o.png", "", "close_f.png"}, nullptr,
                        "Close", m_background);
}

gs::GsRadioButton* ViewBuilder::CreateModeRadioButton(int left, int top) {
    return CreateRadioButton(m_owner, m_pictures, left, top,
                             {"radio_button_n.png", "radio_button_o.png", "radio_button_f.png",
                              "radio_button_chack_n.png", "radio_button_chack_o.png",
                              "radio_button_chack_f.png"},
                             nullptr, "", 0, m_background);
}

gs::GsLabel* ViewBuilder::CreateModeLabel(int left, int top) {
    const vcl::TDisplayScale& scale = m_pictures.scale;
    auto* label = new gs::GsLabel(m_owner);
    label->SetParent(m_owner);
    label->GetFont()->SetName("Arial");
    label->GetFont()->SetColor(kModeLabelColor);
    label->GetFont()->SetHeight(-scale.Scale(layout::kModeCaptionFontHeight));
    label->GetFont()->SetStyle(label->GetFont()->GetStyle().Include(vcl::fsBold));
    label->SetLeft(scale.Scale(left));
    label->SetTop(scale.Scale(top));
    label->SetTransparent(true);
    gs::GsRadiation* radiation = label->GetRadiation();
    radiation->SetColor(kModeLabelGlowColor);
    radiation->SetSpread(255);
    radiation->SetRadius(scale.Scale(layout::kModeCaptionGlowRadius));
    radiation->SetX(0);
    radiation->SetY(0);
    return label;
}

ModeControls ViewBuilder::CreateModeControls(const ModeControlPlaces& places) {
    ModeControls modes;
    modes.performanceRadio =
        CreateModeRadioButton(places.performanceRadio.x, places.performanceRadio.y);
    modes.powerSavingRadio =
        CreateModeRadioButton(places.powerSavingRadio.x, places.powerSavingRadio.y);
    modes.performanceLabel = CreateModeLabel(places.performanceLabel.x, places.performanceLabel.y);
    modes.performanceLabel->SetCaption("Surgent Phase Performance Mode");
    modes.powerSavingLabel = CreateModeLabel(places.powerSavingLabel.x, places.powerSavingLabel.y);
    modes.powerSavingLabel->SetCaption("Power Saving Mode");
    return modes;
}

gs::GsImage* ViewBuilder::CreateBigFigure() {
    return CreateImage(m_owner, m_pictures, GetViewChoices(m_layout).bigFigureFile,
                       layout::kBigFigureAt.x, layout::kBigFigureAt.y);
}

gs::GsImage* ViewBuilder::CreateTempPicture() {
    return CreateImage(m_owner, m_pictures, "temp_pic.png", layout::kTempPictureAt.x,
                       layout::kTempPictureAt.y);
}

gs::GsImage* ViewBuilder::CreatePhasePicture() {
    return CreateImage(m_owner, m_pictures, "phase.png", GetViewChoices(m_layout).phasePictureLeft,
                       layout::kPhasePictureTop);
}

void ViewBuilder::DrawScaleLines(vcl::TBitmap* background) {
    const ViewChoices choices = GetViewChoices(m_layout);
    vcl::TBitmap line;
    const auto blendAt = [&](vcl::TPoint designCorner) {
        const vcl::TPoint corner = m_pictures.scale.Scale(designCorner);
        const vcl::TRect rect = vcl::Bounds(corner.x, corner.y, line.GetWidth(), line.GetHeight());
        // Clipped: a picture too large for the background must not write past it.
        gs::BlendLayerClipped(background, rect, &line, vcl::TPoint{0, 0}, 255);
    };
    m_pictures.Load(choices.averageLineFile, line);
    blendAt(kAverageLineCorner);
    m_pictures.Load(choices.marginLineFile, line);
    for (const vcl::TPoint corner : kMarginLineCorners)
        blendAt(corner);
}
