#include "boardsim/SimulatedLibrary.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace boardsim {

namespace {

constexpr std::uint32_t kListTag = 0x4C53564B;  // "KVSL"
constexpr std::uint32_t kEntryTag = 0x4553564B; // "KVSE"
constexpr std::uint32_t kGroupListKind = 1;
constexpr std::uint32_t kItemListKind = 2;
constexpr std::uint32_t kHeaderSize = 16;
constexpr std::uint32_t kEntrySize = 16;
constexpr std::uint32_t kDataOffset = 8;
constexpr std::uint32_t kSimulatedGroup = 0x11;

std::uint32_t Get32(const void* at) {
    std::uint32_t value = 0;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

void Put32(void* at, std::uint32_t value) {
    std::memcpy(at, &value, sizeof(value));
}

struct ListEntry {
    std::uint32_t id;
    std::uint32_t value;
};

// Writes a list into the caller's buffer; 0 when it does not fit.
std::uint32_t WriteList(void* list, std::uint32_t* size, std::uint32_t kind,
                        const std::vector<ListEntry>& entries) {
    if (list == nullptr || size == nullptr)
        return 0;
    const std::uint64_t needed =
        kHeaderSize + static_cast<std::uint64_t>(kEntrySize) * entries.size();
    if (*size < needed)
        return 0;
    auto* bytes = static_cast<std::uint8_t*>(list);
    Put32(bytes, kListTag);
    Put32(bytes + 4, static_cast<std::uint32_t>(entries.size()));
    Put32(bytes + 8, kind);
    Put32(bytes + 12, 0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::uint8_t* entry = bytes + kHeaderSize + kEntrySize * i;
        Put32(entry, kEntryTag);
        Put32(entry + 4, i + 1 < entries.size() ? kEntrySize : 0);
        Put32(entry + kDataOffset, entries[i].id);
        Put32(entry + kDataOffset + 4, entries[i].value);
    }
    *size = static_cast<std::uint32_t>(needed);
    return 1;
}

bool IsList(const void* list) {
    return list != nullptr && Get32(list) == kListTag;
}

const std::uint8_t* AsEntry(oc::EntryHandle entry) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(entry);
    return bytes != nullptr && Get32(bytes) == kEntryTag ? bytes : nullptr;
}

} // namespace

bool SimulatedLibrary::IsAnswering() const {
    return m_file.GetBoard().libraryPresent && m_startupCalls > 0;
}

std::uint32_t SimulatedLibrary::Startup() {
    if (!m_file.GetBoard().libraryPresent)
        return 0;
    ++m_startupCalls;
    return 1;
}

std::uint32_t SimulatedLibrary::CurrentValue(std::uint32_t id) const {
    const Board& board = m_file.GetBoard();
    const auto item = board.items.find(id);
    if (item == board.items.end())
        return 0;
    if (id == kGroupMapItem && board.savingGroupMap) {
        const auto mode = board.items.find(kPhaseModeItem);
        if (mode == board.items.end() || mode->second != 1)
            return *board.savingGroupMap;
    }
    return item->second;
}

std::uint32_t SimulatedLibrary::WriteItem(std::uint32_t id, std::uint32_t value,
                                          std::uint32_t /*extra*/) {
    if (!IsAnswering() || m_file.GetBoard().items.count(id) == 0)
        return 0;
    if (!m_file.SaveItem(id, value)) {
        std::fprintf(stderr, "kvelta: board file \"%s\": cannot save item 0x%08X\n",
                     m_file.GetPath().c_str(), id);
        std::fflush(stderr);
    }
    return 1;
}

std::uint32_t SimulatedLibrary::ReadItem(std::uint32_t id, std::uint32_t* value) {
    const Board& board = m_file.GetBoard();
    if (!IsAnswering() || value == nullptr || board.items.count(id) == 0)
        return 0;
    // Bit 0 clear tells a failed read, whatever the other bits say.
    if (board.unreadable.count(id) != 0)
        return 2;
    *value = CurrentValue(id);
    return 1;
}

std::uint32_t SimulatedLibrary::FetchGroupList(std::uint32_t group, void* list,
                                               std::uint32_t* size) {
    if (!IsAnswering() || group != kSimulatedGroup)
        return 0;
    std::vector<ListEntry> entries;
    for (const auto& item : m_file.GetBoard().items)
        if (item.first >> 24 == group)
            entries.push_back({item.first, 0});
    return WriteList(list, size, kGroupListKind, entries);
}

oc::EntryHandle SimulatedLibrary::FirstEntry(void* list) {
    if (!IsAnswering() || !IsList(list) || Get32(static_cast<std::uint8_t*>(list) + 4) == 0)
        return 0;
    return reinterpret_cast<oc::EntryHandle>(static_cast<std::uint8_t*>(list) + kHeaderSize);
}

std::uint32_t SimulatedLibrary::EntryCount(void* list) {
    if (!IsAnswering() || !IsList(list))
        return 0;
    return Get32(static_cast<std::uint8_t*>(list) + 4);
}

const void* SimulatedLibrary::EntryData(oc::EntryHandle entry) {
    const std::uint8_t* bytes = AsEntry(entry);
    if (!IsAnswering() || bytes == nullptr)
        return nullptr;
    return bytes + kDataOffset;
}

oc::EntryHandle SimulatedLibrary::NextEntry(oc::EntryHandle entry) {
    const std::uint8_t* bytes = AsEntry(entry);
    if (!IsAnswering() || bytes == nullptr)
        return 0;
    const std::uint32_t distance = Get32(bytes + 4);
    return distance == 0 ? 0 : reinterpret_cast<oc::EntryHandle>(bytes + distance);
}

std::uint32_t SimulatedLibrary::FetchItemList(const void* data, void* list, std::uint32_t* size) {
    if (!IsAnswering() || data == nullptr)
        return 0;
    const std::uint32_t id = Get32(data);
    if (m_file.GetBoard().items.count(id) == 0)
        return 0;
    return WriteList(list, size, kItemListKind, {{id, CurrentValue(id)}});
}

} // namespace boardsim
