#pragma once
// What the view builder's decorations are per layout size: the close button's place, the
// big-figure picture, the phase picture's place and the two scale-line pictures. Pixels in
// the main form's client area.
//
//   GetViewChoices   the choices for a layout size
//   kScaleLine...    where the line pictures go, the same in every layout

#include "gui/widget/LayoutSize.h"
#include "layout/Layout.h"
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

// Top-left corners of the lines. With the bars at layout::kBarTop and their pictures
// layout::kBarHeight rows high, the lines' rows are the bar levels of the average and of two
// degrees above and below.
constexpr vcl::TPoint kAverageLineCorner{layout::kAverageLineAt.x, layout::kAverageLineAt.y};
constexpr std::array<vcl::TPoint, 2> kMarginLineCorners{
    {{layout::kMarginLinesAt[0].x, layout::kMarginLinesAt[0].y},
     {layout::kMarginLinesAt[1].x, layout::kMarginLinesAt[1].y}}};
