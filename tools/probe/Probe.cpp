// kvelta-probe: tells a board owner, or whoever helps them, whether K.Velta will run on this
// PC and why. It reads the firmware once, runs one update as the program's first poll does
// and prints what --help describes (kUsage). It exits 0 when the program would run, 1 when it
// would show its warning instead. The trace lines of the update go to the debugger as they
// do in the program.

#include "boardsim/FirmwareChoice.h"

#include "Oc/BiosInterface.h"
#include "Oc/HardwarePort.h"
#include "Oc/PtmLib.h"
#include "app/shell/StartDecisions.h"
#include "rtl/SystemError.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Everything the helpers and main print follows this text: main runs one Update on a PtmLib over
// the chosen port, then the results are printed in the order listed here. A label or format
// changed in a printf has to be changed here too, and the other way round.
constexpr char kUsage[] =
    "Usage: kvelta-probe [--help]\n"
    "Tells whether K.Velta will run on this PC and why. It reads the board's firmware once,\n"
    "as K.Velta does at start, and prints:\n"
    "  enabled: yes|no               whether the firmware has the feature on\n"
    "  phases: N                     the board's phase count\n"
    "  phases per group: P           phases that share one temperature reading\n"
    "  phase mode: M (NAME)          the board's current phase mode, or \"unreadable\"\n"
    "  group G: on|off, deviation D  G = 0..7: in use or not, and its reading's deviation\n"
    "                                from the average of the groups in use; \"no reading\"\n"
    "                                when its temperature request failed\n"
    "  service library: ...          where VMACPI.DLL was loaded from, or every place it\n"
    "                                was looked for with the system's error (126: not there,\n"
    "                                193: a library of the other bitness), or the ordinals\n"
    "                                it lacks\n"
    "  board file: F                 instead, when KVELTA_BOARD names a simulated board\n"
    "  device: opened|not opened     the ACPI device \\\\.\\VLXACPI, with the system's error\n"
    "  verdict: ...                  what K.Velta will do and why\n"
    "Exit code: 0 when K.Velta will run, 1 when it will show a warning instead.\n";

// Puts an error code into words for the library and device lines. The number is kept even when the
// system has no text for it, so error 126 gives at least "system error 126", followed by a colon
// and the text when there is one.
std::string SystemError(std::uint32_t error) {
    std::string reason = "system error " + std::to_string(error);
    const std::string text = rtl::SystemErrorText(error);
    if (!text.empty())
        reason += ": " + text;
    return reason;
}

// Tells three cases apart: no place was tried, a library was loaded, or every attempt failed. The
// empty list has to be ruled out first, because the loaded case calls back() on it, which is
// undefined for an empty vector.
void PrintLibrary(const oc::HardwarePort& port) {
    const std::vector<oc::LibraryAttempt>& attempts = port.GetLibraryAttempts();
    if (attempts.empty()) {
        std::printf("service library: none on this system\n");
    } else if (port.IsLibraryLoaded()) {
        // The separator goes in front of every ordinal but the first, so 3 and 7 become "3, 7". A
        // string still empty after the loop means that nothing is missing.
        std::string lacks;
        for (const int ordinal : port.GetMissingOrdinals())
            lacks += (lacks.empty() ? "" : ", ") + std::to_string(ordinal);
        if (lacks.empty())
            std::printf("service library: loaded from %s\n", attempts.back().path.c_str());
        else
            std::printf("service library: loaded from %s, but it lacks the ordinals K.Velta "
                        "binds: %s\n",
                        attempts.back().path.c_str(), lacks.c_str());
    } else {
        // Lists each attempt with its own error, since one path may lack the file while another
        // holds a library of the wrong bitness.
        std::string tried;
        for (const oc::LibraryAttempt& attempt : attempts) {
            if (!tried.empty())
                tried += "; ";
            tried += attempt.path + ": " + SystemError(attempt.error);
        }
        std::printf("service library: not loaded (%s)\n", tried.c_str());
    }
}

// An error of 0 is printed without a reason, as "system error 0" would read like a success.
void PrintDevice(const oc::PtmLib& lib) {
    if (lib.IsDeviceOpen())
        std::printf("device: opened\n");
    else if (lib.GetDeviceError() == 0)
        std::printf("device: not opened\n");
    else
        std::printf("device: not opened (%s)\n", SystemError(lib.GetDeviceError()).c_str());
}

// Asks the port for the mode itself instead of taking a value kept by lib. A failed read is
// reported as unreadable, so the initial 0 is never shown as a mode. Only 1 gets the first name;
// any other value, 0 or 2 alike, is called Power Saving Mode.
void PrintPhaseMode(oc::PtmLib& lib) {
    std::uint32_t mode = 0;
    if (!oc::GetItemValue(lib.GetPort(), oc::ItemPhaseMode, mode))
        std::printf("phase mode: unreadable\n");
    else
        std::printf("phase mode: %u (%s)\n", static_cast<unsigned>(mode),
                    mode == 1 ? "Surgent Phase Performance Mode" : "Power Saving Mode");
}

// The program's own decision at a normal start (app/shell/StartDecisions.h), in words.
bool PrintVerdict(const oc::PtmLib& lib) {
    // Taken once, because both the decision to run and the choice of warning depend on it.
    const bool accessDenied = lib.IsAccessDenied();
    const bool enabled = IsRunnable(lib.IsEnabled(), accessDenied);
    // A device that is not open changes only the wording here: the verdict stays "will run" and
    // the exit code 0.
    if (ChooseStartOutcome(false, enabled) == StartOutcome::RunController) {
        std::printf("verdict: K.Velta will run: the firmware has the feature enabled%s\n",
                    lib.IsDeviceOpen() ? "." : ", but without the device it reads no temperature.");
        return true;
    }
    // There is no default case: a Warning value added later would print no verdict line, yet still
    // return false.
    switch (ChooseWarning(accessDenied, lib.IsFirmwareMissing())) {
    case Warning::AccessDenied:
        std::printf("verdict: K.Velta will not run: the firmware refuses it (access denied); "
                    "start it as administrator.\n");
        break;
    case Warning::FirmwareMissing:
        std::printf("verdict: K.Velta will not run: the firmware's service library or device "
                    "was not found (see above).\n");
        break;
    case Warning::FeatureDisabled:
        std::printf("verdict: K.Velta will not run: the firmware reports the feature disabled "
                    "(the BIOS setting turns it on).\n");
        break;
    }
    return false;
}

} // namespace

// Returns 0 or 1 from the verdict, and 2 for an argument it does not know, so a script can tell a
// mistyped call from a negative answer.
int main(int argc, char** argv) {
    // The body returns on its first pass, so only the first argument counts and the firmware is
    // not touched when there is one: "x --help" prints the usage to stderr and returns 2.
    for (int i = 1; i < argc; ++i) {
        const bool help = std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0 ||
                          std::strcmp(argv[i], "/?") == 0;
        std::fputs(kUsage, help ? stdout : stderr);
        return help ? 0 : 2;
    }
    const boardsim::FirmwareChoice firmware = boardsim::ChooseFirmware();
    const std::unique_ptr<oc::FirmwarePort> port = firmware.CreatePort();
    // Declared after port, so it is destroyed before the port it was given.
    oc::PtmLib lib(*port);
    // Has to come before the getters below, which report what this one update found.
    lib.Update();
    std::printf("enabled: %s\n", lib.IsEnabled() ? "yes" : "no");
    std::printf("phases: %d\n", static_cast<int>(lib.GetPhaseCount()));
    std::printf("phases per group: %d\n", static_cast<int>(lib.GetPhasesPerGroup()));
    PrintPhaseMode(lib);
    // A group's state and its reading are independent: a group that is off can still show a
    // deviation, and one that is on can have no reading.
    for (int g = 0; g < oc::PtmLib::kGroupCount; ++g) {
        const char* state = lib.IsGroupActive(g) ? "on" : "off";
        if (lib.HasGroupReading(g))
            std::printf("group %d: %s, deviation %d\n", g, state,
                        static_cast<int>(lib.GetGroupTemperature(g)));
        else
            std::printf("group %d: %s, no reading\n", g, state);
    }

    if (firmware.IsSimulated())
        std::printf("board file: %s\n", firmware.GetBoardFile().c_str());
    else if (const auto* hardware = dynamic_cast<const oc::HardwarePort*>(port.get()))
        PrintLibrary(*hardware);
    PrintDevice(lib);
    const bool runs = PrintVerdict(lib);
    std::fflush(stdout);
    return runs ? 0 : 1;
}
