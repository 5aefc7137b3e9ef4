#pragma once
// The one seam between the hardware logic and the outside world: the firmware service
// library VMACPI.DLL, reached by ordinal, and the ACPI device \\.\VLXACPI.
//
// This layer never picks a port itself: the program hands it the one it wants (the real
// hardware of Oc/HardwarePort.h, the board simulator, a test's stand-in).

#include <cstdint>

namespace oc {

// The system's error when a library or a device refuses this process (ERROR_ACCESS_DENIED):
// it lacks the rights, and says nothing about whether the firmware has the feature on.
constexpr std::uint32_t kAccessDenied = 5;

// The library's handle of one entry of a list. Pointer-wide, so that a 64-bit library
// may hand out addresses; in a 32-bit build it is the library's 32-bit handle.
using EntryHandle = std::uintptr_t;

class FirmwarePort {
public:
    virtual ~FirmwarePort() = default;

    // Service library ordinals. Where the library or an ordinal cannot be reached, every
    // call answers 0 (or null), which every caller takes as failure.
    virtual std::uint32_t Startup() = 0; // 1
    virtual std::uint32_t WriteItem(std::uint32_t id, std::uint32_t value,
                                    std::uint32_t extra) = 0;                   // 2
    virtual std::uint32_t ReadItem(std::uint32_t id, std::uint32_t* value) = 0; // 3
    virtual std::uint32_t FetchGroupList(std::uint32_t group, void* list,
                                         std::uint32_t* size) = 0; // 5
    virtual EntryHandle FirstEntry(void* list) = 0;                // 6
    virtual std::uint32_t EntryCount(void* list) = 0;              // 7
    virtual const void* EntryData(EntryHandle entry) = 0;          // 9
    virtual EntryHandle NextEntry(EntryHandle entry) = 0;          // 10
    virtual std::uint32_t FetchItemList(const void* data, void* list,
                                        std::uint32_t* size) = 0; // 11

    // The ACPI device. IsWow64Process answers for the running process (false when the
    // system cannot tell). OpenDevice opens the device once for the life of the port;
    // ControlDevice fails while it is not open.
    virtual bool IsWow64Process() = 0;
    virtual bool OpenDevice() = 0;
    // Why OpenDevice failed: the system's error; 0 while the device is open or was never
    // asked for.
    virtual std::uint32_t GetDeviceError() const = 0;
    // The service library or the device refused this process (kAccessDenied).
    virtual bool IsAccessDenied() const { return GetDeviceError() == kAccessDenied; }
    // The service library could not be had: not found, not loadable (the other bitness), or
    // without an ordinal the port binds. The firmware's items are then out of reach.
    virtual bool IsLibraryMissing() const { return false; }
    virtual bool ControlDevice(std::uint32_t code, const void* input, std::uint32_t inputSize,
                               void* output, std::uint32_t outputSize, std::uint32_t* returned) = 0;
};

} // namespace oc
