#pragma once
// The ACPI device over a board file. It knows the start request and the method "RBEC",
// reads method requests byte by byte in both layouts (the argument block inline, or its
// 32-bit address in the caller's memory) and refuses every request that is not exactly
// well formed.
//
// A result is 20 bytes: the word 4, the result's length 20, the count 1, a record head
// (u16 type 0, u16 length 4), and the raw reading.

#include "boardsim/BoardFile.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace boardsim {

// Reads size bytes at a 32-bit address of the caller's memory; false when it cannot.
using MemoryReader = std::function<bool(std::uint32_t address, void* out, std::size_t size)>;

class SimulatedDevice {
public:
    explicit SimulatedDevice(const BoardFile& file);

    // Fails on a board whose device is absent (system error 2, not found) or refuses this
    // process (5, access denied).
    bool Open();
    std::uint32_t GetOpenError() const { return m_openError; }
    bool Control(std::uint32_t code, const void* input, std::uint32_t inputSize, void* output,
                 std::uint32_t outputSize, std::uint32_t* returned);

    // How a block address is read. By default the caller's own memory, which only a
    // 32-bit process can address through a 32-bit slot.
    void SetMemoryReader(MemoryReader reader) { m_readMemory = std::move(reader); }

    // Requests answered and refused since the start, for tests.
    int GetAnswered() const { return m_answered; }
    int GetRefused() const { return m_refused; }

private:
    bool CallMethod(const std::uint8_t* input, std::uint32_t inputSize, std::uint8_t* output,
                    std::uint32_t outputSize, std::uint32_t* returned);
    std::uint32_t Reading(int group);
    bool Refuse();

    const BoardFile& m_file;
    MemoryReader m_readMemory;
    bool m_open = false;
    std::uint32_t m_openError = 0;
    int m_answered = 0;
    int m_refused = 0;
    std::array<int, 8> m_reads{};
    std::array<int, 8> m_drift{};
    std::uint32_t m_random = 0x2545F491;
};

} // namespace boardsim
