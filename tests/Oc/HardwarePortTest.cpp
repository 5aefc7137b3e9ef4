// The port of the real machine where neither the service library nor the device is
// installed: every request fails, and the program finds the feature disabled instead of
// failing. On a machine that has them this test steps aside before it asks anything of
// them, so it never writes an item of a real board.

#include "Oc/HardwarePort.h"
#include "Oc/PtmLib.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(HardwarePortTest, WithoutLibraryAndDeviceEveryRequestFails) {
    const auto port = oc::CreateHardwarePort();
    if (port->IsLibraryLoaded())
        GTEST_SKIP() << "the service library is installed here ("
                     << port->GetLibraryAttempts().back().path << "): nothing is asked of it";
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
    if (port->OpenDevice())
        GTEST_SKIP() << "the ACPI device is installed here: nothing is sent to it";
    std::uint32_t returned = 0;
    EXPECT_FALSE(port->ControlDevice(0x0022240C, nullptr, 0, list, 4, &returned));
    // A 64-bit program never runs under WOW64.
    if (sizeof(void*) == 8) {
        EXPECT_FALSE(port->IsWow64Process());
    }

    oc::PtmLib lib(*port);
    lib.Update();
    EXPECT_FALSE(lib.IsEnabled());
    EXPECT_FALSE(lib.IsDeviceOpen());
    EXPECT_EQ(lib.GetPhaseCount(), 0);
    EXPECT_EQ(lib.GetPhasesPerGroup(), 0);
}

// Where the library was looked for, for a person's diagnosis: beside the program, then in
// the system folder, each with the system's reason; never the current directory.
TEST(HardwarePortTest, TellsEveryPlaceItLookedForTheLibrary) {
    const auto port = oc::CreateHardwarePort();
    if (port->IsLibraryLoaded())
        GTEST_SKIP() << "the service library is installed here";
    const std::vector<oc::LibraryAttempt>& attempts = port->GetLibraryAttempts();
#ifdef _WIN32
    ASSERT_EQ(attempts.size(), 2u);
    const std::string& own = attempts[0].path;
    const std::string& system = attempts[1].path;
    EXPECT_EQ(own.substr(own.find_last_of('\\') + 1), "VMACPI.DLL");
    EXPECT_NE(own.find(':'), std::string::npos) << own << " is a full path";
    EXPECT_EQ(attempts[0].error, 126u); // not found
    EXPECT_NE(system.find("\\system32\\VMACPI.DLL"), std::string::npos) << system;
    EXPECT_EQ(attempts[1].error, 126u);
#else
    EXPECT_TRUE(attempts.empty()) << "no service library on this system";
#endif
    EXPECT_FALSE(port->IsLibraryLoaded());
}

} // namespace
