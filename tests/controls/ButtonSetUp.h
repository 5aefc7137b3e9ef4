#pragma once
// The buttons set up the way the program's view builder sets them up (its CreateButton
// and CreateRadioButton, step by step), with bitmaps standing for the picture files.

#include "gui/controls/GsButton.h"
#include "gui/controls/GsRadioButton.h"

namespace buttontest {

constexpr vcl::TColor Rgb(int r, int g, int b) {
    return (vcl::RGB)(r, g, b);
}

// The colours the program's view builder gives its buttons.
constexpr vcl::TColor kFontColor = Rgb(204, 204, 204);
constexpr vcl::TColor kHoveredColor = Rgb(75, 203, 254);
constexpr vcl::TColor kDisabledColor = Rgb(72, 72, 72);
constexpr vcl::TColor kSunkenColor = Rgb(50, 152, 217);

// The four pictures a button gets, in the view builder's order (null: none).
struct Faces {
    const vcl::TBitmap* raised = nullptr;
    const vcl::TBitmap* sunken = nullptr;
    const vcl::TBitmap* hovered = nullptr;
    const vcl::TBitmap* disabled = nullptr;
};

// The view builder's CreateButton, with bitmaps for the picture files.
inline gs::GsButton* CreateButton(vcl::TWinControl* owner, int left, int top, const Faces& faces,
                                  const char* caption, const char* hint,
                                  vcl::TBitmap* inputBackground) {
    auto* button = new gs::GsButton(owner);
    button->SetParent(owner);
    button->SetLeft(left);
    button->SetTop(top);
    gs::GsButtonAppearance* appearance = button->GetAppearance();
    if (faces.raised != nullptr)
        appearance->GetRaised()->Assign(faces.raised);
    if (faces.sunken != nullptr)
        appearance->GetSunken()->Assign(faces.sunken);
    if (faces.hovered != nullptr)
        appearance->GetHovered()->Assign(faces.hovered);
    if (faces.disabled != nullptr)
        appearance->GetDisabled()->Assign(faces.disabled);
    button->GetFont()->SetName("Arial");
    button->GetFont()->SetColor(kFontColor);
    if (inputBackground != nullptr)
        button->SetInputBkgnd(inputBackground);
    gs::GsButtonOuterGlowTextEffect* effect = button->GetTextEffect();
    effect->GetHovered()->GetFont()->SetColor(kHoveredColor);
    effect->GetDisabled()->GetFont()->SetColor(kDisabledColor);
    effect->GetHovered()->SetColor(kHoveredColor);
    effect->GetHovered()->SetOpacity(160);
    effect->GetHovered()->SetRadius(5);
    effect->GetSunken()->GetFont()->SetColor(kSunkenColor);
    effect->GetSunken()->SetOffsetX(1);
    effect->GetSunken()->SetOffsetY(1);
    if (caption != nullptr)
        button->SetCaption(caption);
    if (hint != nullptr) {
        button->SetHint(hint);
        button->SetShowHint(true);
    }
    button->SetVisible(true);
    return button;
}

// The view builder's CreateRadioButton, with bitmaps for the picture files.
struct RadioFaces {
    const vcl::TBitmap* uncheckedRaised = nullptr;
    const vcl::TBitmap* uncheckedHovered = nullptr;
    const vcl::TBitmap* checkedRaised = nullptr;
    const vcl::TBitmap* checkedHovered = nullptr;
};

inline gs::GsRadioButton* CreateRadioButton(vcl::TWinControl* owner, int left, int top,
                                            const RadioFaces& faces, const char* caption,
                                            const char* hint, int groupIndex,
                                            vcl::TBitmap* inputBackground) {
    auto* radio = new gs::GsRadioButton(owner);
    radio->SetParent(owner);
    radio->SetLeft(left);
    radio->SetTop(top);
    gs::GsRadioButtonAppearance* appearance = radio->GetAppearance();
    if (faces.uncheckedRaised != nullptr)
        appearance->GetUnchecked()->GetRaised()->Assign(faces.uncheckedRaised);
    if (faces.uncheckedHovered != nullptr)
        appearance->GetUnchecked()->GetHovered()->Assign(faces.uncheckedHovered);
    if (faces.checkedRaised != nullptr)
        appearance->GetChecked()->GetRaised()->Assign(faces.checkedRaised);
    if (faces.checkedHovered != nullptr)
        appearance->GetChecked()->GetHovered()->Assign(faces.checkedHovered);
    radio->SetGroupIndex(groupIndex);
    radio->SetInputBkgnd(inputBackground);
    radio->GetFont()->SetColor(kFontColor);
    radio->GetFont()->SetName("Arial");
    if (caption != nullptr)
        radio->SetCaption(caption);
    if (hint != nullptr) {
        radio->SetHint(hint);
        radio->SetShowHint(true);
    }
    radio->SetVisible(true);
    return radio;
}

} // namespace buttontest
