#include "app/monitor/PollingCycle.h"

namespace polling {

namespace {
// The group counts the interleaved order is made for; it gives every slot exactly once
// only for these.
constexpr int kFewestInterleavedGroups = 5;
constexpr int kMostInterleavedGroups = 8;
} // namespace

int PhaseToBarSlot(int phase, int phaseCount, int phasesPerGroup) {
    const int p = phasesPerGroup;
    const int n = phaseCount;
    const bool interleaved =
        p > 0 && n % p == 0 && n / p >= kFewestInterleavedGroups && n / p <= kMostInterleavedGroups;
    if (!interleaved || phase < 0 || phase >= n)
        return phase;
    const int group = phase / p;
    if (group == 0 || group == 4)
        return 2 * (phase % p) + (group == 4 ? 1 : 0);
    // t counts the phases of groups 1-3 and 5-7 in order: 0 .. N - 2P - 1.
    const int t = group >= 4 ? phase - 2 * p : phase - p;
    return 2 * p + (t + p * (t % p)) % (n - 2 * p);
}

int PhaseToBarSlot(const oc::PtmLib& lib, int phase) {
    return PhaseToBarSlot(phase, lib.GetPhaseCount(), lib.GetPhasesPerGroup());
}

} // namespace polling
