#pragma once
// What the view builder's decorations are per layout size: the close button's place, the
// big-figure picture, the phase picture's place and the two scale-line pictures. Pixels in
// the main form's client area.
//
//   GetViewChoices   the choices for a layout size
//   kScaleLine...    where the line pictures go, the same in every layout

#include "gui/widget/LayoutSize.h"
#include "vcl/core/Types.h"

#include <array>

struct ViewChoices {
    int closeButtonLeft;
    const char* bigFigureFile;
    int phasePictureLeft;
    const char* averageLineFile; // at the average level
    const char* marginLineFile;  // two degrees above and two below the average
};

ViewChoices GetViewChoices(gs::LayoutSize size);

// Top-left corners of the lines. With the bars at top 75 and their pictures 184 rows high,
// rows 162, 135 and 192 are the bar levels of the average and of two degrees above and below.
constexpr vcl::TPoint kAverageLineCorner{55, 162};
constexpr std::array<vcl::TPoint, 2> kMarginLineCorners{{{57, 135}, {55, 192}}};
