#pragma once
// The polling cycle: every tick the phase monitor library reads the firmware again, and
// every phase's state and deviation go to the bar that shows it.
//
//   PhaseToBarSlot  which bar (slot 0 the leftmost) shows a phase
//   Poll            one tick over a bar list
//
// The controller keeps the bar list and hands it to Poll at every tick.

#include "Oc/PtmLib.h"

#include <cstdint>

namespace polling {

// With five to eight groups of P phases (N phases in all) the phases of groups 0 and 4 are
// interleaved on the left, group 0 on the even slots 0 .. 2P - 2 and group 4 on the odd
// ones, and the other groups follow in a rotated order. Any other board (fewer groups, or
// a phase count that is no such multiple of P) shows phase i in slot i, so that every
// phase has a bar of its own and every slot lies inside 0 .. N - 1. A phase outside
// 0 .. N - 1 keeps its own number.
int PhaseToBarSlot(int phase, int phaseCount, int phasesPerGroup);

// The same with N and P as the library reports them now.
int PhaseToBarSlot(const oc::PtmLib& lib, int phase);

// One tick: the library's update, then for every slot of the list the phase that goes
// there gets SetActive, SetHasReading and then SetValue with the library's answers for it.
// A phase whose group is on but has had no reading since the start is drawn as off (its
// deviation stands for nothing measured) and tells that it has no reading. A bar redraws
// only what changed, so a tick with unchanged readings draws nothing.
//
// Bars is an indexed list (size() and operator[]) of pointers, plain or owning, to bars
// with SetActive(bool), SetHasReading(bool) and SetValue(std::int32_t): KelvixBar, or
// PhaseBar in tests.
template <class Bars> void Poll(oc::PtmLib& lib, const Bars& bars) {
    lib.Update();
    const int count = static_cast<int>(bars.size());
    for (int phase = 0; phase < count; ++phase) {
        const int slot = PhaseToBarSlot(lib, phase);
        // A list shorter than the board's phase count has no bar for some slots.
        if (slot < 0 || slot >= count)
            continue;
        const bool on = lib.IsPhaseActive(phase);
        const bool hasReading = lib.HasPhaseReading(phase);
        bars[slot]->SetActive(on && hasReading);
        bars[slot]->SetHasReading(!on || hasReading);
        bars[slot]->SetValue(lib.GetPhaseTemperature(phase));
    }
}

} // namespace polling
