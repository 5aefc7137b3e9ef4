#include "Oc/FirmwarePort.h"

#include "boardsim/BoardPort.h"

#include <cstdlib>

namespace oc {

std::unique_ptr<FirmwarePort> CreateFirmwarePort() {
    const char* board = std::getenv("KVELTA_BOARD");
    if (board != nullptr && *board != '\0')
        return boardsim::OpenBoardPort(board);
    return CreateHardwarePort();
}

FirmwarePort& GetFirmwarePort() {
    // Never destroyed: the device handle lives until the process ends.
    static FirmwarePort* const port = CreateFirmwarePort().release();
    return *port;
}

} // namespace oc
