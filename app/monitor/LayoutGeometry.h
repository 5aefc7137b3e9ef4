#pragma once
// Where the main window's parts go for each layout size (gs::ChooseLayout picks the size
// from the board). Pixels in the main form's client area.
//
//   GetLayoutGeometry      background width, PhaseTitle's left, the right end of the bars
//   GetBarLeft             the left edge of bar slot i of N
//   GetModeControlPlaces   the two mode radio buttons and their captions

#include "gui/widget/LayoutSize.h"
#include "layout/Layout.h"
#include "vcl/core/Types.h"

// Every background picture is this high; the widths differ per layout.
constexpr int kBackgroundHeight = layout::kMainHeight;
constexpr int kBarTop = layout::kBarTop;
constexpr int kFirstBarLeft = layout::kFirstBarLeft;

struct LayoutGeometry {
    int backgroundWidth; // of LargeBk, MediumBk or SmallBk, copied into Background
    int phaseTitleLeft;
    int barRowRight; // the left edge of the last bar
};

LayoutGeometry GetLayoutGeometry(gs::LayoutSize size);

// Bars spread evenly from kFirstBarLeft to barRowRight, numbered from the left:
// kFirstBarLeft + ((barRowRight - kFirstBarLeft) * slot) / (barCount - 1), truncated. A board has
// an even number of phases, so there are never fewer than two bars; a single bar, should one ever
// be asked for, stands at the first place rather than dividing by zero.
int GetBarLeft(int slot, int barCount, int barRowRight);

struct ModeControlPlaces {
    vcl::TPoint performanceRadio;
    vcl::TPoint powerSavingRadio;
    vcl::TPoint performanceLabel; // "Surgent Phase Performance Mode"
    vcl::TPoint powerSavingLabel; // "Power Saving Mode"
};

// Measured from the background's right edge (layout::kPerformanceRadioFromRight and the
// others); in the small layout the performance radio button lies partly outside the window
// (left -8), as the pictures were drawn for.
ModeControlPlaces GetModeControlPlaces(int backgroundWidth);
