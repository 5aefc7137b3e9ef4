#include "vcl/win/Icon.h"

namespace vcl {

void TIcon::SetHandle(HICON icon) {
    if (icon == m_handle.Get())
        return;
    m_handle.Reset(icon);
    Changed();
}

HICON TIcon::ReleaseHandle() {
    HICON icon = m_handle.Detach();
    if (icon != nullptr)
        Changed();
    return icon;
}

namespace {

struct IconSize {
    int width = 0;
    int height = 0;
};

IconSize MeasureIcon(HICON icon) {
    if (icon == nullptr)
        return {};
    ICONINFO info = {};
    if (!GetIconInfo(icon, &info))
        return {};
    // The icon's info hands us copies of its two bitmaps; they are ours to delete.
    GdiBitmap mask(info.hbmMask);
    GdiBitmap color(info.hbmColor);
    BITMAP bitmap = {};
    GetObjectA(info.hbmMask, sizeof(bitmap), &bitmap);
    // A monochrome icon keeps its AND and XOR masks stacked in one bitmap.
    return {bitmap.bmWidth, info.hbmColor != nullptr ? bitmap.bmHeight : bitmap.bmHeight / 2};
}

} // namespace

int TIcon::GetWidth() const {
    return MeasureIcon(m_handle.Get()).width;
}

int TIcon::GetHeight() const {
    return MeasureIcon(m_handle.Get()).height;
}

bool TIcon::LoadFrom(HINSTANCE instance, LPCSTR name, int size) {
    // Without LR_SHARED the system hands out a copy that this icon may destroy.
    auto* icon = static_cast<HICON>(
        LoadImageA(instance, name, IMAGE_ICON, size, size, size > 0 ? 0u : LR_DEFAULTSIZE));
    if (icon == nullptr)
        return false;
    m_handle.Reset(icon);
    Changed();
    return true;
}

bool TIcon::LoadFromResourceName(HINSTANCE instance, const std::string& name, int size) {
    return LoadFrom(instance, name.c_str(), size);
}

bool TIcon::LoadFromResourceID(HINSTANCE instance, int id) {
    return LoadFrom(instance, MAKEINTRESOURCEA(id), 0);
}

void TIcon::Assign(const TPersistent* source) {
    if (source == nullptr) {
        SetHandle(nullptr);
        return;
    }
    const auto* other = dynamic_cast<const TIcon*>(source);
    if (other == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    if (other == this)
        return;
    HICON copy = other->m_handle ? CopyIcon(other->m_handle.Get()) : nullptr;
    m_handle.Reset(copy);
    Changed();
}

} // namespace vcl
