/*
 * Finds, reads and writes firmware setup items through a FirmwarePort. ItemExists walks one
 * group's list with GroupInfoTraverser and, for each entry, fetches a second list into a separate
 * buffer, so the walk's own list stays intact. A walk has to test IsDone before GetCurrentItem,
 * because an empty list has no current entry.
 */
#include "Oc/BiosInterface.h"

#include "rtl/Assert.h"

#include <cstring>

namespace oc {

GroupInfoTraverser::GroupInfoTraverser(FirmwarePort& port, std::uint32_t group) : m_port(port) {
    Open(group);
}

GroupInfoTraverser::~GroupInfoTraverser() {
    Close();
}

bool GroupInfoTraverser::Open(std::uint32_t group) {
    KV_ASSERT(!IsOpen(), "!IsOpen()", "src\\Oc\\BiosInterface");
    if (m_list == nullptr)
        m_list = std::make_unique<std::uint8_t[]>(kListBufferSize);
    // Reset before the fetch, so that a failed one leaves IsDone true at once.
    m_position = 0;
    m_count = 0;
    std::uint32_t size = kListBufferSize;
    if (m_port.FetchGroupList(group, m_list.get(), &size) == 0)
        return false;
    m_count = static_cast<std::int32_t>(m_port.EntryCount(m_list.get()));
    m_current = m_port.FirstEntry(m_list.get());
    return true;
}

void GroupInfoTraverser::Close() {
    m_list.reset();
}

void GroupInfoTraverser::Next() {
    if (m_position < m_count) {
        ++m_position;
        // The last step leaves the current entry alone: there is no next one to ask for.
        if (m_position < m_count)
            m_current = m_port.NextEntry(m_current);
    }
}

const void* GroupInfoTraverser::GetCurrentItem() {
    return m_port.EntryData(m_current);
}

bool ItemExists(FirmwarePort& port, std::uint32_t id) {
    // For 0x1103001C the shift gives group 0x11.
    GroupInfoTraverser walk(port, id >> 24);
    auto items = std::make_unique<std::uint8_t[]>(kListBufferSize);
    while (!walk.IsDone()) {
        // Set again on every round, because the call receives it by pointer and may change it.
        std::uint32_t size = kListBufferSize;
        if (port.FetchItemList(walk.GetCurrentItem(), items.get(), &size) != 0) {
            // Only the identifier at the start of the first entry's data is ours to read.
            const void* data = port.EntryData(port.FirstEntry(items.get()));
            std::uint32_t found = 0;
            if (data != nullptr) {
                // Copied rather than dereferenced, as the data need not be aligned for a 32-bit
                // read.
                std::memcpy(&found, data, sizeof(found));
                if (found == id)
                    return true;
            }
        }
        walk.Next();
    }
    return false;
}

bool GetItemValue(FirmwarePort& port, std::uint32_t id, std::uint32_t& value) {
    // Only bit 0 of the library's result decides success; the other bits are ignored.
    return (port.ReadItem(id, &value) & 1u) != 0;
}

std::uint32_t SetItemValue(FirmwarePort& port, std::uint32_t id, std::uint32_t value,
                           std::uint32_t extra) {
    return port.WriteItem(id, value, extra);
}

} // namespace oc
