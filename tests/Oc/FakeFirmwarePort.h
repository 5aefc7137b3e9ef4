#pragma once
// A firmware port for tests: scripted answers, and a log of everything that crosses it.

#include "Oc/FirmwarePort.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace octest {

// One entry of a group's list: its data word, and the identifier that the first entry of
// its item list (ordinal 11) carries, or nothing when ordinal 11 fails for it.
struct FakeEntry {
    std::uint32_t data = 0;
    std::optional<std::uint32_t> itemListId;
};

// What ordinal 3 answers for an item.
struct FakeItem {
    std::uint32_t result = 1;
    std::uint32_t value = 0;
};

// What the device answers to one method request.
struct FakeRbec {
    bool ok = true;
    std::uint32_t raw = 0;
    std::uint32_t returned = 20;
};

struct DeviceRequest {
    std::uint32_t code = 0;
    std::vector<std::uint8_t> input;
    std::uint32_t outputSize = 0;
    // The argument block an address-layout request points at, read during the call.
    std::vector<std::uint8_t> addressedBlock;
};

class FakeFirmwarePort : public oc::FirmwarePort {
public:
    // Scripted answers. A group absent from groups cannot be listed; an item absent from
    // items reads as result 0.
    std::map<std::uint32_t, std::vector<FakeEntry>> groups;
    std::map<std::uint32_t, FakeItem> items;
    std::array<FakeRbec, 8> rbec{};
    bool wow64 = false;
    bool deviceOpens = true;
    std::uint32_t deviceError = 2; // the system's error when the device does not open
    bool startRequestSucceeds = true;
    std::uint32_t writeResult = 1;
    bool libraryMissing = false;

    // What crossed, in order: "ord1", "ord5(0x11)", "ord7", "ord6", "ord9", "ord10",
    // "ord11(0x1103001F)" (with the data word it was given), "ord3(0x1103001D)",
    // "ord2(0x1103001C,1,2)", "wow64", "open", "ioctl(0x0022240C)", "ioctl(0x00222404)".
    std::vector<std::string> calls;
    std::vector<DeviceRequest> requests;

    // Every item of the list answers for itself: the group list holds them in this order
    // and each one's item list carries its own identifier.
    void AddItems(std::uint32_t group, const std::vector<std::uint32_t>& ids);

    int Count(const std::string& call) const;
    // The calls that start with prefix, in order.
    std::vector<std::string> CallsStartingWith(const std::string& prefix) const;

    std::uint32_t Startup() override;
    std::uint32_t WriteItem(std::uint32_t id, std::uint32_t value, std::uint32_t extra) override;
    std::uint32_t ReadItem(std::uint32_t id, std::uint32_t* value) override;
    std::uint32_t FetchGroupList(std::uint32_t group, void* list, std::uint32_t* size) override;
    oc::EntryHandle FirstEntry(void* list) override;
    std::uint32_t EntryCount(void* list) override;
    const void* EntryData(oc::EntryHandle entry) override;
    oc::EntryHandle NextEntry(oc::EntryHandle entry) override;
    std::uint32_t FetchItemList(const void* data, void* list, std::uint32_t* size) override;
    bool IsWow64Process() override;
    bool OpenDevice() override;
    std::uint32_t GetDeviceError() const override { return m_deviceError; }
    bool IsLibraryMissing() const override { return libraryMissing; }
    bool ControlDevice(std::uint32_t code, const void* input, std::uint32_t inputSize, void* output,
                       std::uint32_t outputSize, std::uint32_t* returned) override;

private:
    struct Node {
        std::uint32_t data = 0;
        std::optional<std::uint32_t> itemListId;
        std::size_t next = 0; // index + 1 of the next node of its list; 0 for the last
    };
    std::uint32_t MakeList(void* list, const std::vector<FakeEntry>& entries);
    const Node* NodeOf(oc::EntryHandle entry) const;

    std::deque<Node> m_nodes;
    // Per list made: the index + 1 of its first node (0 when empty) and its length.
    std::vector<std::pair<std::size_t, std::uint32_t>> m_lists;
    bool m_open = false;
    std::uint32_t m_deviceError = 0;
};

std::string Hex(std::uint32_t value);

} // namespace octest
