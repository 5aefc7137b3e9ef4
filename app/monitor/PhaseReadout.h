#pragma once
// One phase as words, for the bar's hint and for screen readers:
//   PhaseReadout    what a bar shows: its number, whether it is drawn on, whether it has a
//                   reading (false: its group is on but has never answered, and the bar is
//                   drawn off), its deviation from the average, and its place on the screen
//   PhaseName       "Phase 03"
//   PhaseValueText  "+2", "−3" (a true minus sign), "0", "no reading" or "off"
//   PhaseHint       "Phase 03: +2 ° from the average", "Phase 03: off", ...

#include "vcl/core/Types.h"

#include <cstdint>
#include <string>

struct PhaseReadout {
    int number = 0;
    bool active = true;
    bool hasReading = true;
    std::int32_t value = 0;
    vcl::TRect bounds;
};

std::string PhaseName(int number);
std::string PhaseValueText(const PhaseReadout& phase);
std::string PhaseHint(const PhaseReadout& phase);
