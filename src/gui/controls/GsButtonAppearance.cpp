#include "gui/controls/GsButtonAppearance.h"

#include "vcl/core/Exceptions.h"

namespace gs {

GsButtonAppearance::GsButtonAppearance(const TAppearanceChangeEvent& onChange)
    : m_onChange(onChange) {
    for (auto& bitmap : m_bitmaps) {
        bitmap = std::make_unique<vcl::TBitmap>();
        bitmap->SetOnChange(vcl::TNotifyEvent(this, &GsButtonAppearance::BitmapChanged));
    }
}

GsButtonAppearance::~GsButtonAppearance() = default;

vcl::TBitmap* GsButtonAppearance::Bitmap(GsButtonState state) const {
    return m_bitmaps[static_cast<std::size_t>(state)].get();
}

void GsButtonAppearance::SetBitmap(GsButtonState state, const vcl::TBitmap* bitmap) {
    Bitmap(state)->Assign(bitmap);
    Report(static_cast<int>(state));
}

GsStateSet GsButtonAppearance::GetPresent() const {
    GsStateSet present;
    for (int i = 0; i < kButtonStateCount; ++i) {
        if (!m_bitmaps[static_cast<std::size_t>(i)]->Empty())
            present.Include(static_cast<GsButtonState>(i));
    }
    return present;
}

vcl::TBitmap* GsButtonAppearance::GetStateBitmap(bool, int state, int& shown) {
    shown = ShownButtonState(state, GetPresent());
    return m_bitmaps[static_cast<std::size_t>(shown)].get();
}

void GsButtonAppearance::AssignTo(vcl::TPersistent* dest) const {
    auto* other = vcl::CheckedCast<GsButtonAppearance>(dest);
    if (other == this)
        return;
    for (std::size_t i = 0; i < m_bitmaps.size(); ++i)
        other->m_bitmaps[i]->Assign(m_bitmaps[i].get());
}

void GsButtonAppearance::BitmapChanged(vcl::TObject* sender) {
    for (std::size_t i = 0; i < m_bitmaps.size(); ++i) {
        if (m_bitmaps[i].get() == sender) {
            Report(static_cast<int>(i));
            return;
        }
    }
}

void GsButtonAppearance::Report(int index) {
    vcl::Fire(m_onChange, this, index);
}

} // namespace gs
