#pragma once
// The phase monitor library: the program's single source of phase data. It reads from the
// firmware whether the feature is enabled, how many phases the board has and how many
// phases share one temperature reading, and on every update the on/off state and the
// temperature of the eight phase groups, kept as deviations from the average of the
// groups that are on.

#include "Oc/AcpiDevice.h"
#include "Oc/FirmwarePort.h"

#include <array>
#include <cstdint>

namespace oc {

class PtmLib {
public:
    static constexpr int kGroupCount = 8;

    // The process-wide instance, made on the first call over the port that the program
    // chose with its PtmLibInstance (Oc/PtmLibInstance.h), and kept while that lives.
    // Calling it without one is a programming error.
    static PtmLib& GetInstance();

    // Opens the device, starts the service library and reads the feature items.
    explicit PtmLib(FirmwarePort& port);
    PtmLib(const PtmLib&) = delete;
    PtmLib& operator=(const PtmLib&) = delete;

    // The port it reads through, for the callers that write an item (the phase mode).
    FirmwarePort& GetPort() const { return m_port; }

    bool IsEnabled() const { return m_enabled; }
    // Whether the ACPI device opened at construction (for a person's diagnosis), and the
    // system's error when it did not.
    bool IsDeviceOpen() const { return m_device.IsOpen(); }
    std::uint32_t GetDeviceError() const { return m_port.GetDeviceError(); }
    // The service library or the device refused this process: the program lacks the rights
    // to read the firmware, whatever the firmware would say about the feature.
    bool IsAccessDenied() const { return m_port.IsAccessDenied(); }
    // The service library or the device is not there (this board is not one of these, or
    // its driver is not installed), as opposed to refused; the firmware's own word on the
    // feature, where the library gave it, goes before a missing device.
    bool IsFirmwareMissing() const {
        const bool deviceMissing = GetDeviceError() != 0 && !IsAccessDenied();
        return m_port.IsLibraryMissing() || (!m_featureReported && deviceMissing);
    }
    std::int32_t GetPhaseCount() const { return m_phaseCount; }
    std::int32_t GetPhasesPerGroup() const { return m_phasesPerGroup; }

    void Update();
    void UpdateGroupStates();
    void ReadGroupTemperatures();

    // Phase p reads group p / phases per group; a phase outside 0 .. phase count - 1
    // reads 0 and off.
    std::int32_t GetPhaseTemperature(std::int32_t phase) const;
    bool IsPhaseActive(std::int32_t phase) const;
    // Whether the phase's group has had a reading since the start (its requests may all
    // have failed); a phase outside the board has none.
    bool HasPhaseReading(std::int32_t phase) const;

    // Group g of the eight; any other g reads 0 and off.
    std::int32_t GetGroupTemperature(int group) const;
    bool IsGroupActive(int group) const;
    bool HasGroupReading(int group) const;

    // The raw method result as a temperature: bit 7 is the sign over a 7-bit magnitude.
    static std::int32_t DecodeReading(std::uint32_t raw);

private:
    int GroupOfPhase(std::int32_t phase) const;

    FirmwarePort& m_port;
    AcpiDevice m_device;
    std::int32_t m_phaseCount = 0;
    std::int32_t m_phasesPerGroup = 0;
    bool m_enabled = false;
    bool m_featureReported = false; // the feature item was read
    std::array<std::int32_t, kGroupCount> m_groupActive{};
    std::array<std::int32_t, kGroupCount> m_groupTemp{};
    // A group whose reading fails carries its last good one; before its first, the
    // average of the good readings of the groups that are on, so that it shifts no bar.
    std::array<std::int32_t, kGroupCount> m_lastReading{};
    std::array<bool, kGroupCount> m_hasReading{};
};

} // namespace oc
