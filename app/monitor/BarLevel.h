#pragma once
// The fill level of a phase bar: how many pixels, up from the bottom of the bar picture,
// stand for a phase's deviation from the average of the groups that are on.

#include "layout/Layout.h"
#include "vcl/core/DisplayScale.h"

#include <cstdint>

// The level of the average, where the background's middle scale line lies.
constexpr int kAverageLevel = layout::kAverageLevel;

// An off bar stands at the average whatever its value. The levels of the deviations in
// layout::kLevelAnchors are joined by straight lines, and from layout::kFullDeviation on
// the bar is full (barHeight): close to the average one degree is worth 13 to 15 pixels,
// from 3 to 12 degrees one pixel each, and beyond that the scale is stretched to the
// picture's ends at plus and minus 50 degrees. Between two anchors the level is measured
// from the one farther from the average, truncated toward it. Below the first anchor the
// bar is empty. The result may exceed a bar picture lower than the last anchor's level;
// the picture's composition clamps it.
int LevelFor(std::int32_t value, bool active, int barHeight);

// The same at a display scale, for a bar picture drawn for it: the level of the 96-DPI
// table times s, rounded, with the picture's height standing for its 96-DPI height (so a
// full bar fills the picture). A bar of deviation d stands s times as high.
int LevelFor(std::int32_t value, bool active, int barHeight, const vcl::TDisplayScale& scale);
