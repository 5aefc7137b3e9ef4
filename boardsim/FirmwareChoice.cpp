#include "boardsim/FirmwareChoice.h"

#include "boardsim/BoardPort.h"

#include "Oc/DebugTrace.h"
#include "Oc/HardwarePort.h"

#include <cstdlib>

namespace boardsim {

std::unique_ptr<oc::FirmwarePort> FirmwareChoice::CreatePort() const {
    if (IsSimulated())
        return OpenBoardPort(m_boardFile);
    return oc::CreateHardwarePort();
}

FirmwareChoice ChooseFirmware() {
    const char* board = std::getenv("KVELTA_BOARD");
    if (board == nullptr || *board == '\0')
        return FirmwareChoice();
    oc::DebugTrace(kSimulatedBoardTrace, board);
    return FirmwareChoice(board);
}

} // namespace boardsim
