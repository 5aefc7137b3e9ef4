// kvelta-probe: shows what the phase monitor reads from this board, for board owners and
// support. It reads the firmware once, runs one update and prints:
//   enabled: yes|no
//   phases: N
//   phases per group: P
//   group G: on|off, deviation D        (G = 0..7)
// then where the firmware came from, so that "enabled: no" can be told apart from a
// missing library or one of the other bitness:
//   board file: F                       (KVELTA_BOARD names a simulated board), or
//   service library: loaded from PATH
//   service library: not loaded (PATH: system error E; ...)   every place tried
//   service library: none on this system
//   device: opened
//   device: not opened (system error E: TEXT)   E 5: this process may not use it
// and exits 0 when the feature is enabled, 1 when not. The trace lines of the update go
// to the debugger as they do in the program.

#include "boardsim/FirmwareChoice.h"

#include "Oc/HardwarePort.h"
#include "Oc/PtmLib.h"
#include "rtl/SystemError.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

void PrintLibrary(const oc::HardwarePort& port) {
    const std::vector<oc::LibraryAttempt>& attempts = port.GetLibraryAttempts();
    if (attempts.empty()) {
        std::printf("service library: none on this system\n");
    } else if (port.IsLibraryLoaded()) {
        std::printf("service library: loaded from %s\n", attempts.back().path.c_str());
    } else {
        std::string tried;
        for (const oc::LibraryAttempt& attempt : attempts) {
            if (!tried.empty())
                tried += "; ";
            tried += attempt.path + ": system error " + std::to_string(attempt.error);
        }
        std::printf("service library: not loaded (%s)\n", tried.c_str());
    }
}

void PrintDevice(const oc::PtmLib& lib) {
    if (lib.IsDeviceOpen()) {
        std::printf("device: opened\n");
        return;
    }
    const std::uint32_t error = lib.GetDeviceError();
    if (error == 0) {
        std::printf("device: not opened\n");
        return;
    }
    std::string reason = "system error " + std::to_string(error);
    const std::string text = rtl::SystemErrorText(error);
    if (!text.empty())
        reason += ": " + text;
    std::printf("device: not opened (%s)\n", reason.c_str());
}

} // namespace

int main() {
    const boardsim::FirmwareChoice firmware = boardsim::ChooseFirmware();
    const std::unique_ptr<oc::FirmwarePort> port = firmware.CreatePort();
    oc::PtmLib lib(*port);
    lib.Update();
    std::printf("enabled: %s\n", lib.IsEnabled() ? "yes" : "no");
    std::printf("phases: %d\n", static_cast<int>(lib.GetPhaseCount()));
    std::printf("phases per group: %d\n", static_cast<int>(lib.GetPhasesPerGroup()));
    for (int g = 0; g < oc::PtmLib::kGroupCount; ++g)
        std::printf("group %d: %s, deviation %d\n", g, lib.IsGroupActive(g) ? "on" : "off",
                    static_cast<int>(lib.GetGroupTemperature(g)));

    if (firmware.IsSimulated())
        std::printf("board file: %s\n", firmware.GetBoardFile().c_str());
    else if (const auto* hardware = dynamic_cast<const oc::HardwarePort*>(port.get()))
        PrintLibrary(*hardware);
    PrintDevice(lib);
    std::fflush(stdout);
    return lib.IsEnabled() ? 0 : 1;
}
