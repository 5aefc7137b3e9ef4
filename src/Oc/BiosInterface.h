#pragma once
// The firmware's setup items: finding, reading and writing them through the service
// library. Declares GroupInfoTraverser, ItemExists, GetItemValue, SetItemValue and the
// identifiers of the items the program uses.

#include "Oc/FirmwarePort.h"

#include <cstdint>
#include <memory>

namespace oc {

// An item identifier's top byte is the number of the group the item belongs to.
constexpr std::uint32_t ItemPhaseMode = 0x1103001C;     // 1 = performance mode, else saving
constexpr std::uint32_t ItemFeatureEnable = 0x1103001D; // 1 = feature enabled
constexpr std::uint32_t ItemGroupCount = 0x1103001E;    // number of phase groups in use
constexpr std::uint32_t ItemGroupMap = 0x1103001F;      // eight 4-bit on/off fields

// The size of every list buffer the library fills.
constexpr std::uint32_t kListBufferSize = 4096;

// Walks the entries of one group's list. A group whose list cannot be fetched gives an
// empty walk.
class GroupInfoTraverser {
public:
    GroupInfoTraverser(FirmwarePort& port, std::uint32_t group);
    ~GroupInfoTraverser();
    GroupInfoTraverser(const GroupInfoTraverser&) = delete;
    GroupInfoTraverser& operator=(const GroupInfoTraverser&) = delete;

    bool Open(std::uint32_t group);
    void Close();
    bool IsOpen() const { return m_list != nullptr; }

    bool IsDone() const { return m_position >= m_count; }
    void Next();
    const void* GetCurrentItem();

    std::int32_t GetPosition() const { return m_position; }
    std::int32_t GetCount() const { return m_count; }

private:
    FirmwarePort& m_port;
    std::unique_ptr<std::uint8_t[]> m_list;
    EntryHandle m_current = 0;
    std::int32_t m_position = 0;
    std::int32_t m_count = 0;
};

// True when some entry of the item's group leads, through the library's item list, to an
// entry carrying exactly this identifier.
bool ItemExists(FirmwarePort& port, std::uint32_t id);

// True when the item's current value was read into value; on false, value means nothing.
bool GetItemValue(FirmwarePort& port, std::uint32_t id, std::uint32_t& value);

// Writes the item and returns the library's result unexamined.
std::uint32_t SetItemValue(FirmwarePort& port, std::uint32_t id, std::uint32_t value,
                           std::uint32_t extra);

} // namespace oc
