#include "FakeFirmwarePort.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace octest {

namespace {
constexpr std::uint32_t kListTag = 0x54534946; // "FIST"
} // namespace

std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof(text), "0x%X", value);
    return text;
}

void FakeFirmwarePort::AddItems(std::uint32_t group, const std::vector<std::uint32_t>& ids) {
    for (std::uint32_t id : ids)
        groups[group].push_back({id, id});
}

int FakeFirmwarePort::Count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

std::vector<std::string> FakeFirmwarePort::CallsStartingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& call : calls)
        if (call.compare(0, prefix.size(), prefix) == 0)
            found.push_back(call);
    return found;
}

std::uint32_t FakeFirmwarePort::MakeList(void* list, const std::vector<FakeEntry>& entries) {
    const std::size_t first = m_nodes.size();
    for (std::size_t i = 0; i < entries.size(); ++i)
        m_nodes.push_back(
            {entries[i].data, entries[i].itemListId, i + 1 < entries.size() ? first + i + 2 : 0});
    m_lists.push_back(
        {entries.empty() ? 0 : first + 1, static_cast<std::uint32_t>(entries.size())});
    const std::uint32_t header[2] = {kListTag, static_cast<std::uint32_t>(m_lists.size())};
    std::memcpy(list, header, sizeof(header));
    return 1;
}

const FakeFirmwarePort::Node* FakeFirmwarePort::NodeOf(oc::EntryHandle entry) const {
    return entry >= 1 && entry <= m_nodes.size() ? &m_nodes[entry - 1] : nullptr;
}

std::uint32_t FakeFirmwarePort::Startup() {
    calls.push_back("ord1");
    return 1;
}

std::uint32_t FakeFirmwarePort::WriteItem(std::uint32_t id, std::uint32_t value,
                                          std::uint32_t extra) {
    calls.push_back("ord2(" + Hex(id) + "," + std::to_string(value) + "," + std::to_string(extra) +
                    ")");
    return writeResult;
}

std::uint32_t FakeFirmwarePort::ReadItem(std::uint32_t id, std::uint32_t* value) {
    calls.push_back("ord3(" + Hex(id) + ")");
    const auto item = items.find(id);
    if (item == items.end())
        return 0;
    if (item->second.result & 1)
        *value = item->second.value;
    return item->second.result;
}

std::uint32_t FakeFirmwarePort::FetchGroupList(std::uint32_t group, void* list,
                                               std::uint32_t* size) {
    calls.push_back("ord5(" + Hex(group) + ")");
    const auto found = groups.find(group);
    if (found == groups.end() || list == nullptr || size == nullptr || *size != 4096)
        return 0;
    return MakeList(list, found->second);
}

oc::EntryHandle FakeFirmwarePort::FirstEntry(void* list) {
    calls.push_back("ord6");
    std::uint32_t header[2] = {};
    std::memcpy(header, list, sizeof(header));
    if (header[0] != kListTag || header[1] == 0 || header[1] > m_lists.size())
        return 0;
    return m_lists[header[1] - 1].first;
}

std::uint32_t FakeFirmwarePort::EntryCount(void* list) {
    calls.push_back("ord7");
    std::uint32_t header[2] = {};
    std::memcpy(header, list, sizeof(header));
    if (header[0] != kListTag || header[1] == 0 || header[1] > m_lists.size())
        return 0;
    return m_lists[header[1] - 1].second;
}

const void* FakeFirmwarePort::EntryData(oc::EntryHandle entry) {
    calls.push_back("ord9");
    const Node* node = NodeOf(entry);
    return node != nullptr ? &node->data : nullptr;
}

oc::EntryHandle FakeFirmwarePort::NextEntry(oc::EntryHandle entry) {
    calls.push_back("ord10");
    const Node* node = NodeOf(entry);
    return node != nullptr ? node->next : 0;
}

std::uint32_t FakeFirmwarePort::FetchItemList(const void* data, void* list, std::uint32_t* size) {
    const Node* node = nullptr;
    for (const Node& candidate : m_nodes)
        if (&candidate.data == data)
            node = &candidate;
    calls.push_back("ord11(" + (node != nullptr ? Hex(node->data) : std::string("?")) + ")");
    if (node == nullptr || !node->itemListId || list == nullptr || size == nullptr || *size != 4096)
        return 0;
    return MakeList(list, {{*node->itemListId, {}}});
}

bool FakeFirmwarePort::IsWow64Process() {
    calls.push_back("wow64");
    return wow64;
}

bool FakeFirmwarePort::OpenDevice() {
    calls.push_back("open");
    m_open = deviceOpens;
    m_deviceError = m_open ? 0 : deviceError;
    return m_open;
}

bool FakeFirmwarePort::ControlDevice(std::uint32_t code, const void* input, std::uint32_t inputSize,
                                     void* output, std::uint32_t outputSize,
                                     std::uint32_t* returned) {
    calls.push_back("ioctl(" + Hex(code) + ")");
    DeviceRequest request;
    request.code = code;
    if (input != nullptr)
        request.input.assign(static_cast<const std::uint8_t*>(input),
                             static_cast<const std::uint8_t*>(input) + inputSize);
    request.outputSize = outputSize;
    // A 32-bit process sends the address of its argument block: read it while it lives.
    if (sizeof(void*) == 4 && inputSize == 20) {
        std::uint32_t address = 0;
        std::memcpy(&address, request.input.data() + 16, 4);
        const auto* block = reinterpret_cast<const std::uint8_t*>(std::uintptr_t{address});
        request.addressedBlock.assign(block, block + 16);
    }
    requests.push_back(request);
    if (!m_open)
        return false;
    if (code == 0x0022240C)
        return startRequestSucceeds;
    if (request.input.size() < 20 || outputSize < 20)
        return false;
    std::uint32_t argument = 0;
    if (inputSize == 32)
        std::memcpy(&argument, request.input.data() + 28, 4);
    else if (!request.addressedBlock.empty())
        std::memcpy(&argument, request.addressedBlock.data() + 12, 4);
    if (argument < 17 || argument > 24)
        return false;
    const FakeRbec& answer = rbec[argument - 17];
    if (!answer.ok)
        return false;
    auto* out = static_cast<std::uint8_t*>(output);
    std::memset(out, 0xEE, 16);
    std::memcpy(out + 16, &answer.raw, 4);
    // Bytes past the answer stay as the caller left them.
    *returned = answer.returned;
    return true;
}

} // namespace octest
