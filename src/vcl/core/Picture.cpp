#include "vcl/core/Picture.h"

namespace vcl {

TPicture::TPicture() = default;

TPicture::~TPicture() = default;

TBitmap* TPicture::GetBitmap() {
    if (!m_bitmap) {
        m_bitmap = std::make_unique<TBitmap>();
        m_bitmap->SetOnChange(TNotifyEvent(this, &TPicture::BitmapChanged));
    }
    return m_bitmap.get();
}

void TPicture::SetBitmap(const TBitmap* bitmap) {
    if (bitmap == nullptr) {
        Assign(nullptr);
        return;
    }
    GetBitmap()->Assign(bitmap);
}

int TPicture::GetWidth() const {
    return m_bitmap ? m_bitmap->GetWidth() : 0;
}

int TPicture::GetHeight() const {
    return m_bitmap ? m_bitmap->GetHeight() : 0;
}

void TPicture::Assign(const TPersistent* source) {
    if (source == nullptr) {
        const TBitmap empty;
        GetBitmap()->Assign(&empty);
        return;
    }
    if (const auto* picture = dynamic_cast<const TPicture*>(source)) {
        if (picture == this)
            return;
        if (picture->m_bitmap)
            GetBitmap()->Assign(picture->m_bitmap.get());
        else
            Assign(nullptr);
        return;
    }
    if (const auto* bitmap = dynamic_cast<const TBitmap*>(source)) {
        GetBitmap()->Assign(bitmap);
        return;
    }
    TPersistent::Assign(source);
}

void TPicture::AssignTo(TPersistent* dest) const {
    if (auto* bitmap = dynamic_cast<TBitmap*>(dest)) {
        if (m_bitmap) {
            bitmap->Assign(m_bitmap.get());
        } else {
            const TBitmap empty;
            bitmap->Assign(&empty);
        }
        return;
    }
    TPersistent::AssignTo(dest);
}

void TPicture::BitmapChanged(TObject*) {
    Changed();
}

void TPicture::Changed() {
    Fire(m_onChange, this);
}

} // namespace vcl
