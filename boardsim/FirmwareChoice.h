#pragma once
// The programs' one choice of firmware: the board simulator when the environment variable
// KVELTA_BOARD names a board file, otherwise the real hardware. The program entry and
// kvelta-probe call ChooseFirmware() once at start and build their port from the answer;
// the firmware layer itself never looks at the environment.
//
//     const boardsim::FirmwareChoice firmware = boardsim::ChooseFirmware();
//     oc::PtmLibInstance phases([firmware] { return firmware.CreatePort(); });
//     if (firmware.IsSimulated()) ... // e.g. the tray tip's note

#include "Oc/FirmwarePort.h"

#include <memory>
#include <string>
#include <utility>

namespace boardsim {

// The trace line ChooseFirmware() writes when it picks the simulator; %s is the board
// file as KVELTA_BOARD gives it.
constexpr const char* kSimulatedBoardTrace = "~~~K.Velta Simulated board: %s";

class FirmwareChoice {
public:
    // The real hardware.
    FirmwareChoice() = default;
    // The board simulator over this board file; an empty name means the real hardware.
    explicit FirmwareChoice(std::string boardFile) : m_boardFile(std::move(boardFile)) {}

    bool IsSimulated() const { return !m_boardFile.empty(); }
    // The board file as named; empty for the real hardware.
    const std::string& GetBoardFile() const { return m_boardFile; }

    // A new port of this choice: the board file's simulator (a file that cannot be read or
    // parsed gets one line on standard error and a board without firmware), or
    // oc::CreateHardwarePort(). Each call makes a port of its own.
    std::unique_ptr<oc::FirmwarePort> CreatePort() const;

private:
    std::string m_boardFile;
};

// Reads KVELTA_BOARD. When it names a board file, writes the debugger trace line
// "~~~K.Velta Simulated board: <file>", so that whoever watches the debugger knows at
// once that this run's readings are not the machine's.
FirmwareChoice ChooseFirmware();

} // namespace boardsim
