#pragma once
// The pictures of one phase bar and how they make the picture it shows: the full bar, a
// dimming layer of its size, and the cap drawn at the top edge of the fill.

#include "vcl/core/Bitmap.h"
#include "vcl/core/DisplayScale.h"

#include <memory>

// The files under the resource folder, chosen by the phases per group: boards with more
// than two phases per reading have their own colours.
const char* BarPictureFile(int phasesPerGroup);
const char* CapPictureFile(int phasesPerGroup);

class BarPicture {
public:
    // Takes the two pictures as loaded (32-bit, straight alpha) and makes the dimming layer:
    // black at alpha 180, the bar's size. The pictures are drawn for the display scale.
    BarPicture(std::unique_ptr<vcl::TBitmap> bar, std::unique_ptr<vcl::TBitmap> cap,
               vcl::TDisplayScale scale = {});
    BarPicture(const BarPicture&) = delete;
    BarPicture& operator=(const BarPicture&) = delete;

    int GetWidth() const { return m_bar->GetWidth(); }
    int GetHeight() const { return m_bar->GetHeight(); }
    const vcl::TDisplayScale& GetScale() const { return m_scale; }

    // Makes picture a 32-bit copy of the bar filled to level: an off bar darkened, the cap
    // on top of the fill (drawn after the darkening, so an off bar keeps a bright cap), and
    // the rows above it transparent. A level below the cap's height is raised to it, and
    // one above the bar's height lowered to that; the cap is drawn only above its own
    // height and never outside the bar.
    void Render(int level, bool active, vcl::TBitmap& picture) const;

private:
    std::unique_ptr<vcl::TBitmap> m_bar;
    std::unique_ptr<vcl::TBitmap> m_dim;
    std::unique_ptr<vcl::TBitmap> m_cap;
    vcl::TDisplayScale m_scale;
};
