#include "gui/widget/LayeredFormMaker.h"

namespace gs {

namespace {

// The key a maker reports before it has one (and when the system has no layered windows).
constexpr vcl::TColor kNoColorKey = static_cast<vcl::TColor>(0xFFFFFFFF);

} // namespace

TLayeredFormMaker::TLayeredFormMaker() {
    auto layered = std::make_unique<LayeredWindowMaker>();
    if (!layered->IsEnabled())
        return;
    m_layered = std::move(layered);
    m_layered->SetUseColorKey(true);
}

TLayeredFormMaker::~TLayeredFormMaker() = default;

void TLayeredFormMaker::ApplyToForm(vcl::TForm* form, vcl::TImage*) {
    if (!m_layered)
        return;
    form->SetColor(GetColorKey());
    m_layered->Apply(form->GetHandle());
}

void TLayeredFormMaker::RemoveFromForm(vcl::TForm* form) {
    if (m_layered)
        m_layered->Remove(form->GetHandle());
}

void TLayeredFormMaker::SetColorKey(vcl::TColor key) {
    if (!m_layered || static_cast<COLORREF>(key) == m_layered->GetColorKey())
        return;
    m_layered->SetColorKey(static_cast<COLORREF>(key));
    ApplyIfAttached();
}

vcl::TColor TLayeredFormMaker::GetColorKey() const {
    return m_layered ? static_cast<vcl::TColor>(m_layered->GetColorKey()) : kNoColorKey;
}

void TLayeredFormMaker::SetUseColorKey(bool on) {
    if (!m_layered || on == m_layered->GetUseColorKey())
        return;
    m_layered->SetUseColorKey(on);
    ApplyIfAttached();
}

bool TLayeredFormMaker::GetUseColorKey() const {
    return m_layered && m_layered->GetUseColorKey();
}

TPerPixelLayeredFormMaker::TPerPixelLayeredFormMaker() {
    m_window.SetUseColorKey(true);
}

TPerPixelLayeredFormMaker::~TPerPixelLayeredFormMaker() = default;

void TPerPixelLayeredFormMaker::ApplyToForm(vcl::TForm* form, vcl::TImage* image) {
    form->SetColor(GetColorKey());
    m_window.Apply(form->GetHandle(), image->GetPicture()->GetBitmap());
}

void TPerPixelLayeredFormMaker::RemoveFromForm(vcl::TForm* form) {
    m_window.Remove(form->GetHandle());
}

void TPerPixelLayeredFormMaker::SetColorKey(vcl::TColor key) {
    if (static_cast<COLORREF>(key) == m_window.GetColorKey())
        return;
    m_window.SetColorKey(static_cast<COLORREF>(key));
    ApplyIfAttached();
}

vcl::TColor TPerPixelLayeredFormMaker::GetColorKey() const {
    return static_cast<vcl::TColor>(m_window.GetColorKey());
}

void TPerPixelLayeredFormMaker::SetUseColorKey(bool on) {
    if (on == m_window.GetUseColorKey())
        return;
    m_window.SetUseColorKey(on);
    ApplyIfAttached();
}

bool TPerPixelLayeredFormMaker::GetUseColorKey() const {
    return m_window.GetUseColorKey();
}

void TPerPixelLayeredFormMaker::SetClickThrough(bool on) {
    if (on == m_window.GetClickThrough())
        return;
    m_window.SetClickThrough(on);
    ApplyIfAttached();
}

bool TPerPixelLayeredFormMaker::GetClickThrough() const {
    return m_window.GetClickThrough();
}

void TPerPixelLayeredFormMaker::SetPerPixelAlpha(bool on) {
    if (on == m_window.GetPerPixelAlpha())
        return;
    m_window.SetPerPixelAlpha(on);
    ApplyIfAttached();
}

bool TPerPixelLayeredFormMaker::GetPerPixelAlpha() const {
    return m_window.GetPerPixelAlpha();
}

} // namespace gs
