#pragma once
// Evaluating the firmware's control methods through the ACPI device: OpenAcpiDevice,
// CallAcpiMethod, EvaluateRbec, and the byte layout of a method request.

#include "Oc/FirmwarePort.h"

#include <array>
#include <cstdint>

namespace oc {

constexpr std::uint32_t kDeviceStartCode = 0x0022240C;
// Device type 0x22, function 0x901, buffered, any access.
constexpr std::uint32_t kCallMethodCode = 0x00222404;

// The size of the output buffer of a method call, and the least a result needs: a 16-byte
// header, then the method's 32-bit result.
constexpr std::uint32_t kMethodOutputSize = 4096;
constexpr std::uint32_t kMethodResultOffset = 16;
constexpr std::uint32_t kMethodResultMinSize = kMethodResultOffset + 4;

// How a request carries its argument block: by its address in a 32-bit slot, or inline.
enum class RequestLayout { BlockAddress, BlockInline };

// An address fits the 32-bit slot only in a 32-bit process on a 32-bit system: a WOW64
// process and a 64-bit program both send the block inline.
RequestLayout ChooseRequestLayout(bool wow64, bool programIs64Bit);

// A method request with two integer arguments. The argument block is two 8-byte records
// (u16 type 0, u16 length 4, u32 value); the input is the leading word 4, the method
// name's four characters, the argument count, the block's size, and then either the
// block's address (20 bytes in all) or the block itself (32 bytes).
struct MethodRequest {
    std::array<std::uint8_t, 16> block{};
    std::array<std::uint8_t, 32> input{};
    std::uint32_t inputSize = 0;
};

// Fills both parts; in the address layout the slot holds blockAddress.
void EncodeMethodRequest(MethodRequest& request, const char* name, std::uint32_t first,
                         std::uint32_t second, RequestLayout layout, std::uint32_t blockAddress);

class AcpiDevice {
public:
    explicit AcpiDevice(FirmwarePort& port) : m_port(port) {}

    // Learns whether the process runs under WOW64, then opens the device and sends it
    // the start request. Once per process.
    bool OpenAcpiDevice();

    // On success size (in: the output's size) becomes the number of bytes returned.
    bool CallAcpiMethod(const char* name, std::uint32_t first, std::uint32_t second, void* output,
                        std::uint32_t& size);

    // The method "RBEC"; fails when the device returns less than a whole result.
    bool EvaluateRbec(std::uint32_t first, std::uint32_t second, std::uint32_t& result);

    bool IsOpen() const { return m_open; }
    bool IsWow64() const { return m_wow64; }
    RequestLayout GetLayout() const;

private:
    FirmwarePort& m_port;
    bool m_open = false;
    bool m_wow64 = false;
};

} // namespace oc
