#include "Oc/FirmwarePort.h"
#include "Oc/PtmLib.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Neither the service library nor the device is installed where the tests run: every
// request fails, and the program finds the feature disabled instead of failing.
TEST(HardwarePortTest, WithoutLibraryAndDeviceEveryRequestFails) {
    const auto port = oc::CreateHardwarePort();
    std::uint8_t list[4096] = {};
    std::uint32_t size = sizeof(list);
    std::uint32_t value = 0x5A5A5A5A;
    EXPECT_EQ(port->Startup(), 0u);
    EXPECT_EQ(port->ReadItem(0x1103001D, &value), 0u);
    EXPECT_EQ(value, 0x5A5A5A5Au);
    EXPECT_EQ(port->WriteItem(0x1103001C, 1, 2), 0u);
    EXPECT_EQ(port->FetchGroupList(0x11, list, &size), 0u);
    EXPECT_EQ(port->EntryCount(list), 0u);
    EXPECT_EQ(port->FirstEntry(list), 0u);
    EXPECT_EQ(port->EntryData(0), nullptr);
    EXPECT_EQ(port->NextEntry(0), 0u);
    EXPECT_EQ(port->FetchItemList(list, list, &size), 0u);
    EXPECT_FALSE(port->OpenDevice());
    std::uint32_t returned = 0;
    EXPECT_FALSE(port->ControlDevice(0x0022240C, nullptr, 0, list, 4, &returned));
    // A 64-bit program never runs under WOW64.
    if (sizeof(void*) == 8) {
        EXPECT_FALSE(port->IsWow64Process());
    }

    oc::PtmLib lib(*port);
    lib.Update();
    EXPECT_FALSE(lib.IsEnabled());
    EXPECT_EQ(lib.GetPhaseCount(), 0);
    EXPECT_EQ(lib.GetPhasesPerGroup(), 0);
}

} // namespace
