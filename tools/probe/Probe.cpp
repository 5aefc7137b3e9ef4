// kvelta-probe: shows what the phase monitor reads from this board, for board owners and
// support. It reads the firmware once, runs one update and prints:
//   enabled: yes|no
//   phases: N
//   phases per group: P
//   group G: on|off, deviation D        (G = 0..7)
// and exits 0 when the feature is enabled, 1 when not. The trace lines of the update go
// to the debugger as they do in the program.

#include "Oc/FirmwarePort.h"
#include "Oc/PtmLib.h"

#include <cstdio>

int main() {
    oc::GetFirmwarePort();
    oc::PtmLib& lib = oc::PtmLib::GetInstance();
    lib.Update();
    std::printf("enabled: %s\n", lib.IsEnabled() ? "yes" : "no");
    std::printf("phases: %d\n", static_cast<int>(lib.GetPhaseCount()));
    std::printf("phases per group: %d\n", static_cast<int>(lib.GetPhasesPerGroup()));
    for (int g = 0; g < oc::PtmLib::kGroupCount; ++g)
        std::printf("group %d: %s, deviation %d\n", g, lib.IsGroupActive(g) ? "on" : "off",
                    static_cast<int>(lib.GetGroupTemperature(g)));
    std::fflush(stdout);
    return lib.IsEnabled() ? 0 : 1;
}
