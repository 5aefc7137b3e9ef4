#include "Oc/PtmLib.h"

#include "Oc/BiosInterface.h"
#include "Oc/DebugTrace.h"

namespace oc {

namespace {
// The arguments of the temperature method: a fixed selector, then 17 + group.
constexpr std::uint32_t kRbecSelector = 182;
constexpr std::uint32_t kRbecFirstGroup = 17;

// Firmware values are 32-bit words; sums and differences wrap as they would in them.
std::int32_t Wrap(std::uint32_t value) {
    return static_cast<std::int32_t>(value);
}

// The truncated average of a sum of 32-bit words, 0 over no values.
std::int32_t Average(std::uint32_t total, std::int32_t count) {
    return count > 0 ? Wrap(total) / count : 0;
}
} // namespace

PtmLib::PtmLib(FirmwarePort& port) : m_port(port), m_device(port) {
    m_device.OpenAcpiDevice();
    m_port.Startup();
    m_phaseCount = 0;
    if (!ItemExists(m_port, ItemGroupMap) || !ItemExists(m_port, ItemFeatureEnable) ||
        !ItemExists(m_port, ItemGroupCount))
        return;

    std::uint32_t enable = 0;
    m_featureReported = GetItemValue(m_port, ItemFeatureEnable, enable);
    m_enabled = m_featureReported && enable == 1;

    std::uint32_t map = 0;
    const std::uint32_t half = GetItemValue(m_port, ItemGroupMap, map) ? (map & 0xF) : 1;
    m_phasesPerGroup = static_cast<std::int32_t>(2 * half);

    std::uint32_t groups = 0;
    if (GetItemValue(m_port, ItemGroupCount, groups)) {
        // A board has at most eight groups; a larger count would size the bar list from
        // nonsense (255 groups, or a product that wraps negative).
        if (groups > kGroupCount)
            groups = kGroupCount;
        m_phaseCount = Wrap(groups * static_cast<std::uint32_t>(m_phasesPerGroup));
    } else {
        m_phaseCount = 0;
        m_enabled = false;
    }
}

void PtmLib::Update() {
    UpdateGroupStates();
    ReadGroupTemperatures();
}

void PtmLib::UpdateGroupStates() {
    // Without phases per group no group count can be derived: every group is off.
    const std::uint32_t perGroup = static_cast<std::uint32_t>(m_phasesPerGroup);
    const std::uint32_t groups =
        perGroup == 0 ? 0 : static_cast<std::uint32_t>(m_phaseCount) / perGroup;
    std::uint32_t map = 0;
    if (!GetItemValue(m_port, ItemGroupMap, map))
        return;
    for (std::uint32_t g = 0; g < kGroupCount; ++g) {
        const std::uint32_t field = (map >> (4 * g)) & 0xF;
        m_groupActive[g] = field != 0 && g < groups ? 1 : 0;
    }
}

void PtmLib::ReadGroupTemperatures() {
    std::uint32_t freshTotal = 0;
    std::int32_t freshCount = 0;
    for (std::uint32_t g = 0; g < kGroupCount; ++g) {
        std::uint32_t raw = 0;
        if (m_device.EvaluateRbec(kRbecSelector, kRbecFirstGroup + g, raw)) {
            DebugTrace("~~~K.Velta Temp:%d", Wrap(raw));
            m_lastReading[g] = DecodeReading(raw);
            m_hasReading[g] = true;
            if (m_groupActive[g] != 0) {
                freshTotal += static_cast<std::uint32_t>(m_lastReading[g]);
                ++freshCount;
            }
        }
    }
    // A group that has never answered stands at the average of this update's good readings
    // of the groups that are on: its deviation is 0 and the average stays what the working
    // sensors say. Counting it as 0 would drag every other bar up by its share.
    const std::int32_t stand = Average(freshTotal, freshCount);

    std::uint32_t total = 0;
    std::int32_t count = 0;
    for (std::uint32_t g = 0; g < kGroupCount; ++g) {
        m_groupTemp[g] = m_hasReading[g] ? m_lastReading[g] : stand;
        if (m_groupActive[g] != 0) {
            total += static_cast<std::uint32_t>(m_groupTemp[g]);
            ++count;
        }
    }
    const std::int32_t average = Average(total, count);
    DebugTrace("~~~K.Velta Total:%d Count:%d Avg:%d", Wrap(total), count, average);
    for (std::int32_t& temp : m_groupTemp)
        temp = Wrap(static_cast<std::uint32_t>(temp) - static_cast<std::uint32_t>(average));
}

std::int32_t PtmLib::DecodeReading(std::uint32_t raw) {
    return raw < 128 ? Wrap(raw) : Wrap(0u - (raw - 128u));
}

int PtmLib::GroupOfPhase(std::int32_t phase) const {
    const auto p = static_cast<std::uint32_t>(phase);
    if (p >= static_cast<std::uint32_t>(m_phaseCount) || m_phasesPerGroup <= 0)
        return -1;
    // A group count above eight would put phases past the eight groups the firmware has.
    const std::uint32_t group = p / static_cast<std::uint32_t>(m_phasesPerGroup);
    return group < kGroupCount ? static_cast<int>(group) : -1;
}

std::int32_t PtmLib::GetPhaseTemperature(std::int32_t phase) const {
    return GetGroupTemperature(GroupOfPhase(phase));
}

bool PtmLib::IsPhaseActive(std::int32_t phase) const {
    return IsGroupActive(GroupOfPhase(phase));
}

std::int32_t PtmLib::GetGroupTemperature(int group) const {
    return group >= 0 && group < kGroupCount ? m_groupTemp[group] : 0;
}

bool PtmLib::HasPhaseReading(std::int32_t phase) const {
    return HasGroupReading(GroupOfPhase(phase));
}

bool PtmLib::HasGroupReading(int group) const {
    return group >= 0 && group < kGroupCount && m_hasReading[group];
}

bool PtmLib::IsGroupActive(int group) const {
    return group >= 0 && group < kGroupCount && m_groupActive[group] != 0;
}

} // namespace oc
