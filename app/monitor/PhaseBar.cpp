#include "app/monitor/PhaseBar.h"

#include "app/monitor/BarLevel.h"

PhaseBar::PhaseBar(std::unique_ptr<vcl::TBitmap> bar, std::unique_ptr<vcl::TBitmap> cap)
    : m_picture(std::make_shared<const BarPicture>(std::move(bar), std::move(cap))) {}

PhaseBar::PhaseBar(std::shared_ptr<const BarPicture> picture) : m_picture(std::move(picture)) {}

void PhaseBar::SetValue(std::int32_t value) {
    if (value == m_value)
        return;
    m_value = value;
    Redraw();
}

void PhaseBar::SetActive(bool active) {
    if (active == m_active)
        return;
    m_active = active;
    Redraw();
}

int PhaseBar::LevelFor(std::int32_t value) const {
    return ::LevelFor(value, m_active, m_picture->GetHeight(), m_picture->GetScale());
}

void PhaseBar::Redraw() {
    vcl::TBitmap picture;
    m_picture->Render(LevelFor(m_value), m_active, picture);
    vcl::Fire(m_onPicture, picture);
}
