#include "app/monitor/BarPicture.h"

#include "gui/graphics/image.h"

#include <algorithm>
#include <cstring>

namespace {
// How much of the bar's colour an off bar keeps: black over it at this alpha.
constexpr int kDimAlpha = 180;
constexpr int kOpaque = 255;
} // namespace

const char* BarPictureFile(int phasesPerGroup) {
    return phasesPerGroup > 2 ? "color_bar01.png" : "color_bar02.png";
}

const char* CapPictureFile(int phasesPerGroup) {
    return phasesPerGroup > 2 ? "color_bar_top01.png" : "color_bar_top02.png";
}

BarPicture::BarPicture(std::unique_ptr<vcl::TBitmap> bar, std::unique_ptr<vcl::TBitmap> cap,
                       vcl::TDisplayScale scale)
    : m_bar(std::move(bar)), m_dim(std::make_unique<vcl::TBitmap>()), m_cap(std::move(cap)),
      m_scale(scale) {
    // The blends take 32-bit layers only; the loader gives nothing else.
    m_bar->SetPixelFormat(vcl::pf32bit);
    m_cap->SetPixelFormat(vcl::pf32bit);
    // A new 32-bit bitmap is black.
    m_dim->SetPixelFormat(vcl::pf32bit);
    m_dim->SetSize(m_bar->GetWidth(), m_bar->GetHeight());
    gs::FillAlpha(m_dim.get(), kDimAlpha);
}

void BarPicture::Render(int level, bool active, vcl::TBitmap& picture) const {
    const int width = GetWidth();
    const int height = GetHeight();
    const int capHeight = m_cap->GetHeight();
    level = std::min(std::max(level, capHeight), height);
    const int cut = height - level; // rows left empty at the top

    picture.Assign(m_bar.get());
    if (picture.Empty())
        return;
    if (!active)
        gs::BlendWholeLayerOver32(&picture, m_dim.get(), kOpaque);
    // Raising the level to the cap's height and lowering it to the bar's keeps the cap's
    // rows inside the bar.
    if (level > capHeight && !m_cap->Empty()) {
        const int capWidth = std::min(m_cap->GetWidth(), width);
        gs::BlendLayerOver32(&picture, vcl::Rect(0, cut, capWidth, cut + capHeight), m_cap.get(),
                             vcl::Point(0, 0), kOpaque);
    }
    // Transparent pixels are (0, 0, 0, 0).
    for (int y = 0; y < cut; ++y)
        std::memset(picture.ScanLine(y), 0, static_cast<std::size_t>(width) * 4);
}
