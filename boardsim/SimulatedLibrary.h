#pragma once
// The service library's ordinals over a board file.
//
// Lists are written into the caller's buffer: a 16-byte header (the tag "KVSL", the entry
// count, the list's kind, a zero word) and then 16-byte entries (the tag "KVSE", the
// distance to the next entry or 0 for the last, then the entry's data: the item's
// identifier and a second word). An entry's handle is its address; its data begins 8
// bytes in. The group 0x11 lists the board's items in ascending order; for one of them
// ordinal 11 gives a list whose only entry carries the item's identifier and value.
// Nothing answers before the start-up call (ordinal 1).

#include "boardsim/BoardFile.h"

#include "Oc/FirmwarePort.h"

#include <cstdint>

namespace boardsim {

class SimulatedLibrary {
public:
    explicit SimulatedLibrary(BoardFile& file) : m_file(file) {}

    std::uint32_t Startup();
    std::uint32_t WriteItem(std::uint32_t id, std::uint32_t value, std::uint32_t extra);
    std::uint32_t ReadItem(std::uint32_t id, std::uint32_t* value);
    std::uint32_t FetchGroupList(std::uint32_t group, void* list, std::uint32_t* size);
    oc::EntryHandle FirstEntry(void* list);
    std::uint32_t EntryCount(void* list);
    const void* EntryData(oc::EntryHandle entry);
    oc::EntryHandle NextEntry(oc::EntryHandle entry);
    std::uint32_t FetchItemList(const void* data, void* list, std::uint32_t* size);

    // The value a read of the item gives now: the group map follows the phase mode.
    std::uint32_t CurrentValue(std::uint32_t id) const;

    int GetStartupCalls() const { return m_startupCalls; }

private:
    bool IsAnswering() const;

    BoardFile& m_file;
    int m_startupCalls = 0;
};

} // namespace boardsim
