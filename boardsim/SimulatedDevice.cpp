#include "boardsim/SimulatedDevice.h"

#include <cstring>

namespace boardsim {

namespace {

constexpr std::uint32_t kStartCode = 0x0022240C;
constexpr std::uint32_t kCallMethodCode = 0x00222404;
constexpr std::uint32_t kRequestTag = 4;
constexpr std::uint32_t kAddressLayoutSize = 20;
constexpr std::uint32_t kInlineLayoutSize = 32;
constexpr std::uint32_t kBlockSize = 16;
constexpr std::uint32_t kResultSize = 20;
constexpr std::uint32_t kRbecSelector = 182;
constexpr std::uint32_t kRbecFirstGroup = 17;
constexpr int kMostDrift = 2;
// What the system answers a device that is not there, and one that refuses the caller.
constexpr std::uint32_t kErrorFileNotFound = 2;
constexpr std::uint32_t kErrorAccessDenied = 5;

std::uint16_t Get16(const std::uint8_t* at) {
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

std::uint32_t Get32(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

void Put16(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

bool ReadOwnMemory(std::uint32_t address, void* out, std::size_t size) {
    if (sizeof(void*) != sizeof(std::uint32_t) || address == 0)
        return false;
    std::memcpy(out, reinterpret_cast<const void*>(static_cast<std::uintptr_t>(address)), size);
    return true;
}

int Decode(std::uint32_t raw) {
    return raw < 128 ? static_cast<int>(raw) : -static_cast<int>(raw - 128);
}

std::uint32_t Encode(int temperature) {
    if (temperature >= 0)
        return static_cast<std::uint32_t>(temperature > 127 ? 127 : temperature);
    return 128 + static_cast<std::uint32_t>(temperature < -127 ? 127 : -temperature);
}

} // namespace

SimulatedDevice::SimulatedDevice(const BoardFile& file)
    : m_file(file), m_readMemory(ReadOwnMemory) {}

bool SimulatedDevice::Open() {
    const Board& board = m_file.GetBoard();
    m_open = board.devicePresent && !board.deviceDenied;
    m_openError = m_open ? 0 : board.deviceDenied ? kErrorAccessDenied : kErrorFileNotFound;
    return m_open;
}

bool SimulatedDevice::Refuse() {
    ++m_refused;
    return false;
}

bool SimulatedDevice::Control(std::uint32_t code, const void* input, std::uint32_t inputSize,
                              void* output, std::uint32_t outputSize, std::uint32_t* returned) {
    if (!m_open || returned == nullptr)
        return Refuse();
    auto* out = static_cast<std::uint8_t*>(output);
    if (code == kStartCode) {
        if (inputSize != 0 || out == nullptr || outputSize < 4)
            return Refuse();
        Put32(out, 1);
        *returned = 4;
        ++m_answered;
        return true;
    }
    if (code == kCallMethodCode && input != nullptr && out != nullptr)
        return CallMethod(static_cast<const std::uint8_t*>(input), inputSize, out, outputSize,
                          returned);
    return Refuse();
}

bool SimulatedDevice::CallMethod(const std::uint8_t* input, std::uint32_t inputSize,
                                 std::uint8_t* output, std::uint32_t outputSize,
                                 std::uint32_t* returned) {
    if (inputSize != kAddressLayoutSize && inputSize != kInlineLayoutSize)
        return Refuse();
    if (Get32(input) != kRequestTag || std::memcmp(input + 4, "RBEC", 4) != 0 ||
        Get32(input + 8) != 2 || Get32(input + 12) != kBlockSize)
        return Refuse();
    std::uint8_t block[kBlockSize];
    if (inputSize == kInlineLayoutSize)
        std::memcpy(block, input + 16, kBlockSize);
    else if (!m_readMemory || !m_readMemory(Get32(input + 16), block, kBlockSize))
        return Refuse();

    std::uint32_t arguments[2];
    for (int i = 0; i < 2; ++i) {
        const std::uint8_t* record = block + 8 * i;
        if (Get16(record) != 0 || Get16(record + 2) != 4)
            return Refuse();
        arguments[i] = Get32(record + 4);
    }
    if (arguments[0] != kRbecSelector || arguments[1] < kRbecFirstGroup ||
        arguments[1] >= kRbecFirstGroup + 8 || outputSize < kResultSize)
        return Refuse();

    const int group = static_cast<int>(arguments[1] - kRbecFirstGroup);
    if (m_file.GetBoard().rbecFail.count(group) != 0)
        return Refuse();
    Put32(output, kRequestTag);
    Put32(output + 4, kResultSize);
    Put32(output + 8, 1);
    Put16(output + 12, 0);
    Put16(output + 14, 4);
    Put32(output + 16, Reading(group));
    *returned = kResultSize;
    ++m_answered;
    return true;
}

std::uint32_t SimulatedDevice::Reading(int group) {
    const std::uint32_t raw = m_file.GetBoard().rbec[static_cast<std::size_t>(group)];
    if (!m_file.GetBoard().drift || m_reads[group]++ == 0)
        return raw;
    // A small random walk, the same on every run.
    m_random = m_random * 1664525u + 1013904223u;
    int& drift = m_drift[group];
    drift += static_cast<int>((m_random >> 16) % 3) - 1;
    drift = drift < -kMostDrift ? -kMostDrift : drift > kMostDrift ? kMostDrift : drift;
    return Encode(Decode(raw) + drift);
}

} // namespace boardsim
