#include "app/monitor/KelvixBar.h"

#include "layout/Layout.h"

#include <cstdio>
#include <string>
#include <utility>

namespace {

constexpr vcl::TColor kLabelColor = (vcl::RGB)(207, 205, 205);

std::unique_ptr<vcl::TBitmap> Load(const gs::PictureSource& pictures, const char* file) {
    auto picture = std::make_unique<vcl::TBitmap>();
    pictures.Load(file, *picture);
    return picture;
}

std::string NumberText(int number) {
    char text[16];
    std::snprintf(text, sizeof(text), "%02d", number);
    return text;
}

} // namespace

std::shared_ptr<const BarPicture> LoadBarPicture(const gs::PictureSource& pictures,
                                                 int phasesPerGroup) {
    // The bar is loaded before the cap, so that a missing bar picture is the one named.
    std::unique_ptr<vcl::TBitmap> bar = Load(pictures, BarPictureFile(phasesPerGroup));
    return std::make_shared<const BarPicture>(
        std::move(bar), Load(pictures, CapPictureFile(phasesPerGroup)), pictures.scale);
}

KelvixBar::KelvixBar(vcl::TWinControl* owner, int number, std::shared_ptr<const BarPicture> picture)
    : m_number(number), m_bar(std::move(picture)) {
    const vcl::TDisplayScale& scale = m_bar.GetPicture().GetScale();
    m_image = new gs::GsImage(owner);
    m_image->SetParent(owner);
    m_image->SetBounds(0, 0, m_bar.GetPicture().GetWidth(), m_bar.GetPicture().GetHeight());
    m_image->SetAlphaChannel(true);
    m_image->SetVisible(true);

    m_label = new vcl::TLabel(owner);
    m_label->SetParent(owner);
    m_label->GetFont()->SetName("Arial");
    m_label->GetFont()->SetHeight(scale.Scale(owner->GetFont()->GetHeight()));
    m_label->GetFont()->SetColor(kLabelColor);
    m_label->SetTop(scale.Scale(layout::kBarNumberAt.y));
    m_label->SetLeft(scale.Scale(layout::kBarNumberAt.x));
    m_label->SetAutoSize(true);
    m_label->SetTransparent(true);
    m_label->SetCaption(NumberText(number));

    m_bar.SetOnPicture(TBarPictureEvent(this, &KelvixBar::ShowPicture));
    m_bar.Redraw();
    m_image->SetShowHint(true);
    UpdateHint();
}

void KelvixBar::SetValue(std::int32_t value) {
    m_bar.SetValue(value);
    UpdateHint();
}

void KelvixBar::SetActive(bool active) {
    m_bar.SetActive(active);
    UpdateHint();
}

void KelvixBar::SetHasReading(bool hasReading) {
    m_bar.SetHasReading(hasReading);
    UpdateHint();
}

PhaseReadout KelvixBar::GetReadout() const {
    PhaseReadout readout;
    readout.number = m_number;
    readout.active = m_bar.GetActive();
    readout.hasReading = m_bar.GetHasReading();
    readout.value = m_bar.GetValue();
    const vcl::TPoint origin = m_image->GetClientOrigin();
    readout.bounds = vcl::Bounds(origin.x, origin.y, m_image->GetWidth(), m_image->GetHeight());
    return readout;
}

// The hint window hears of it only when the words change.
void KelvixBar::UpdateHint() {
    m_image->SetHint(PhaseHint(GetReadout()));
}

void KelvixBar::SetLeft(int x) {
    m_label->SetLeft(m_label->GetLeft() + x - m_image->GetLeft());
    m_image->SetLeft(x);
}

void KelvixBar::SetTop(int y) {
    m_label->SetTop(m_label->GetTop() + y - m_image->GetTop());
    m_image->SetTop(y);
}

void KelvixBar::ShowPicture(const vcl::TBitmap& picture) {
    m_image->GetPicture()->SetBitmap(&picture);
}
