#pragma once
// The port of the real machine, and what it can tell a person about itself.
//
// On Windows it loads the service library VMACPI.DLL by full path, from the executable's
// folder and then the system folder (never the current directory or the search path),
// binds it by ordinal, and opens the device \\.\VLXACPI when asked. A missing library,
// ordinal or device makes those requests fail, so the program finds the feature disabled
// instead of failing to start. The library is freed with the port. On other systems there
// is no library and no device: every request fails.

#include "Oc/FirmwarePort.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace oc {

// One place the service library was looked for, and the system's answer.
struct LibraryAttempt {
    std::string path;
    std::uint32_t error = 0; // 0: loaded from here; 126 not found, 193 wrong bitness, ...
};

class HardwarePort : public FirmwarePort {
public:
    bool IsLibraryLoaded() const {
        return !GetLibraryAttempts().empty() && GetLibraryAttempts().back().error == 0;
    }
    // The device, or the library at a place where one was found, refused this process.
    bool IsAccessDenied() const override {
        if (FirmwarePort::IsAccessDenied())
            return true;
        if (IsLibraryLoaded())
            return false;
        for (const LibraryAttempt& attempt : GetLibraryAttempts()) {
            if (attempt.error == kAccessDenied)
                return true;
        }
        return false;
    }
    bool IsLibraryMissing() const override {
        return !IsLibraryLoaded() || !GetMissingOrdinals().empty();
    }
    // Every place tried, in order; the last one is where the library came from when it
    // loaded. Empty where the system has no such library.
    virtual const std::vector<LibraryAttempt>& GetLibraryAttempts() const = 0;
    // The ordinals the port binds that the loaded library does not export, in order; empty
    // while no library is loaded.
    virtual const std::vector<int>& GetMissingOrdinals() const = 0;
};

std::unique_ptr<HardwarePort> CreateHardwarePort();

} // namespace oc
