#pragma once
// TDisplayScale: the scale a window is drawn at, as one of the program's picture sets.
//
// Every place and size of the program is designed in pixels at 96 DPI (100 %). A window on
// a monitor of another DPI is drawn for the picture set nearest to that DPI, and everything
// measured at 96 DPI becomes round(v x s) there. The scale is applied where a rectangle goes
// to the system and where a picture is chosen, never inside the layout itself:
//
//   const vcl::TDisplayScale scale = vcl::TDisplayScale::ForDpi(dpi);  // 144 DPI: 150 %
//   form->SetBounds(scale.Scale(left), scale.Scale(top), ...);
//   pictures.folder += scale.GetPictureFolder();                         // "150\"

#include "vcl/core/Types.h"

#include <array>
#include <string>

namespace vcl {

// The DPI the program is designed at.
constexpr int kDesignDpi = 96;

class TDisplayScale {
public:
    // The picture sets, in percent of the design.
    static constexpr std::array<int, 7> kPercents = {100, 125, 150, 175, 200, 250, 300};

    // 100 %.
    constexpr TDisplayScale() = default;

    // The set nearest to the DPI; halfway between two sets, the larger one (a picture a
    // little too large reads better than one too small). Any DPI at or below 96 gives 100 %,
    // any above the largest set the largest.
    static TDisplayScale ForDpi(int dpi);
    // The set of exactly this percentage; any other value gives 100 %.
    static TDisplayScale ForPercent(int percent);

    int GetPercent() const { return m_percent; }
    // The DPI this set is drawn for: 96, 120, 144, 168, 192, 240 or 288.
    int GetDpi() const { return m_percent * kDesignDpi / 100; }
    bool IsDesign() const { return m_percent == 100; }

    // round(v x s), halves away from zero, so that a place left of the window (negative)
    // scales as its mirror image would.
    int Scale(int designPixels) const;
    TPoint Scale(TPoint designPoint) const { return {Scale(designPoint.x), Scale(designPoint.y)}; }

    // The picture folder of this set below the program's picture folder, with its trailing
    // backslash: "" at 100 %, "150\" at 150 %.
    std::string GetPictureFolder() const;

    bool operator==(const TDisplayScale& other) const { return m_percent == other.m_percent; }
    bool operator!=(const TDisplayScale& other) const { return m_percent != other.m_percent; }

private:
    constexpr explicit TDisplayScale(int percent) : m_percent(percent) {}

    int m_percent = 100;
};

} // namespace vcl
