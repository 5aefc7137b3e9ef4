/*
 * Builds ACPI method requests as raw bytes and sends them through a FirmwarePort. OpenAcpiDevice
 * has to succeed first: it records the WOW64 state that later selects the request layout, and
 * CallAcpiMethod refuses to run until the device is open. EvaluateRbec goes through CallAcpiMethod
 * with its own output buffer and checks the returned size before decoding the result. Numbers are
 * stored and read byte by byte, lowest byte first, so the layout does not depend on structure
 * padding.
 */
#include "Oc/AcpiDevice.h"

#include <cstring>
#include <vector>

namespace oc {

namespace {

constexpr std::uint32_t kRequestTag = 4;
constexpr std::uint32_t kArgumentCount = 2;
constexpr std::uint16_t kIntegerType = 0;
constexpr std::uint16_t kIntegerLength = 4;
constexpr std::uint32_t kBlockSize = 16;
constexpr std::uint32_t kAddressLayoutSize = 20;
constexpr std::uint32_t kInlineLayoutSize = 32;

void Put16(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

// 0x11223344 is stored as 44 33 22 11.
void Put32(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

} // namespace

RequestLayout ChooseRequestLayout(bool wow64, bool programIs64Bit) {
    return wow64 || programIs64Bit ? RequestLayout::BlockInline : RequestLayout::BlockAddress;
}

// The name must have at least four readable characters; exactly four are copied, without a
// terminator. The block is filled first because the inline layout copies it into the input.
void EncodeMethodRequest(MethodRequest& request, const char* name, std::uint32_t first,
                         std::uint32_t second, RequestLayout layout, std::uint32_t blockAddress) {
    const std::uint32_t arguments[kArgumentCount] = {first, second};
    for (std::uint32_t i = 0; i < kArgumentCount; ++i) {
        // An argument of 5 becomes the record 00 00 04 00 05 00 00 00.
        std::uint8_t* record = request.block.data() + 8 * i;
        Put16(record, kIntegerType);
        Put16(record + 2, kIntegerLength);
        Put32(record + 4, arguments[i]);
    }
    // Clears what an earlier use of the same request left behind; in the address layout the last
    // 12 bytes stay zero and are not sent.
    request.input.fill(0);
    std::uint8_t* in = request.input.data();
    Put32(in, kRequestTag);
    std::memcpy(in + 4, name, 4);
    Put32(in + 8, kArgumentCount);
    Put32(in + 12, kBlockSize);
    if (layout == RequestLayout::BlockInline) {
        std::memcpy(in + 16, request.block.data(), kBlockSize);
        request.inputSize = kInlineLayoutSize;
    } else {
        Put32(in + 16, blockAddress);
        request.inputSize = kAddressLayoutSize;
    }
}

RequestLayout AcpiDevice::GetLayout() const {
    return ChooseRequestLayout(m_wow64, sizeof(void*) == 8);
}

bool AcpiDevice::OpenAcpiDevice() {
    m_wow64 = m_port.IsWow64Process();
    m_open = m_port.OpenDevice();
    if (!m_open)
        return false;
    // The device wants this request before any other; its answer tells us nothing.
    std::uint8_t answer[4] = {};
    std::uint32_t returned = 0;
    m_port.ControlDevice(kDeviceStartCode, nullptr, 0, answer, sizeof(answer), &returned);
    return true;
}

bool AcpiDevice::CallAcpiMethod(const char* name, std::uint32_t first, std::uint32_t second,
                                void* output, std::uint32_t& size) {
    if (!m_open)
        return false;
    // In the address layout the input only points at request.block, so this object has to stay
    // alive and in place until ControlDevice returns.
    MethodRequest request;
    // Only chosen in a 32-bit process, where the address fits its slot exactly.
    const auto blockAddress =
        static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(request.block.data()));
    EncodeMethodRequest(request, name, first, second, GetLayout(), blockAddress);
    std::uint32_t returned = 0;
    if (!m_port.ControlDevice(kCallMethodCode, request.input.data(), request.inputSize, output,
                              size, &returned))
        return false;
    // Updated only on success; after a failure the caller's size is unchanged.
    size = returned;
    return true;
}

bool AcpiDevice::EvaluateRbec(std::uint32_t first, std::uint32_t second, std::uint32_t& result) {
    std::vector<std::uint8_t> output(kMethodOutputSize);
    std::uint32_t size = kMethodOutputSize;
    if (!CallAcpiMethod("RBEC", first, second, output.data(), size))
        return false;
    // A short answer holds no result; what lies beyond it is not the method's.
    if (size < kMethodResultMinSize)
        return false;
    std::uint32_t value = 0;
    // Goes from the highest byte down: 78 56 34 12 at offsets 16 to 19 gives 0x12345678.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | output[kMethodResultOffset + i];
    result = value;
    return true;
}

} // namespace oc
