#include "app/KelvixBar.h"

#include "app/PngReader.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

constexpr int kLabelLeft = 4;
constexpr int kLabelTop = 194;
constexpr vcl::TColor kLabelColor = (vcl::RGB)(207, 205, 205);

std::unique_ptr<vcl::TBitmap> LoadResourcePicture(const char* file) {
    auto picture = std::make_unique<vcl::TBitmap>();
    LoadPngFile(GetResourceDir() + file, *picture);
    return picture;
}

// Every bar of a board shows the same pictures: they are decoded once and shared, and go
// with the last bar that uses them.
std::shared_ptr<const BarPicture> SharedBarPicture(int phasesPerGroup) {
    static std::map<std::pair<std::string, std::string>, std::weak_ptr<const BarPicture>> loaded;
    const char* barFile = BarPictureFile(phasesPerGroup);
    const char* capFile = CapPictureFile(phasesPerGroup);
    std::weak_ptr<const BarPicture>& entry = loaded[{barFile, capFile}];
    if (std::shared_ptr<const BarPicture> picture = entry.lock())
        return picture;
    // The bar is loaded before the cap, so that a missing bar picture is the one named.
    std::unique_ptr<vcl::TBitmap> bar = LoadResourcePicture(barFile);
    auto picture = std::make_shared<const BarPicture>(std::move(bar), LoadResourcePicture(capFile));
    entry = picture;
    return picture;
}

std::string NumberText(int number) {
    char text[16];
    std::snprintf(text, sizeof(text), "%02d", number);
    return text;
}

} // namespace

KelvixBar::KelvixBar(vcl::TWinControl* owner, int number, int phasesPerGroup)
    : m_bar(SharedBarPicture(phasesPerGroup)) {
    m_image = new gs::GsImage(owner);
    m_image->SetParent(owner);
    m_image->SetBounds(0, 0, m_bar.GetPicture().GetWidth(), m_bar.GetPicture().GetHeight());
    m_image->SetAlphaChannel(true);
    m_image->SetVisible(true);

    m_label = new vcl::TLabel(owner);
    m_label->SetParent(owner);
    m_label->GetFont()->SetName("Arial");
    m_label->GetFont()->SetHeight(owner->GetFont()->GetHeight());
    m_label->GetFont()->SetColor(kLabelColor);
    m_label->SetTop(kLabelTop);
    m_label->SetLeft(kLabelLeft);
    m_label->SetAutoSize(true);
    m_label->SetTransparent(true);
    m_label->SetCaption(NumberText(number));

    m_bar.SetOnPicture(TBarPictureEvent(this, &KelvixBar::ShowPicture));
    m_bar.Redraw();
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
