#include "boardsim/BoardPort.h"
#include "boardsim/FirmwareChoice.h"

#include "Oc/BiosInterface.h"
#include "Oc/HardwarePort.h"
#include "Oc/PtmLib.h"
#include "rtl/DebuggerOutput.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using testing::ElementsAre;

namespace fs = std::filesystem;

namespace {

// The shipped boards, as this program sees the source tree.
std::string ShippedBoard(const std::string& name) {
#ifdef _WIN32
    return std::string("Z:") + KV_BOARDS_DIR + "/" + name;
#else
    return std::string(KV_BOARDS_DIR) + "/" + name;
#endif
}

std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The trace lines can be read back only where the debugger output is kept in memory.
#ifdef _WIN32
constexpr bool kTraceReadable = false;
#else
constexpr bool kTraceReadable = true;
#endif

void SetBoardVariable(const std::string& value) {
#ifdef _WIN32
    _putenv(("KVELTA_BOARD=" + value).c_str());
#else
    if (value.empty())
        unsetenv("KVELTA_BOARD");
    else
        setenv("KVELTA_BOARD", value.c_str(), 1);
#endif
}

// A folder of its own for boards that a test writes into; removed afterwards.
class BoardPortTest : public testing::Test {
protected:
    void SetUp() override {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        m_folder = fs::temp_directory_path() / (std::string("kvelta-boardsim-") + info->name());
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override {
        SetBoardVariable("");
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    std::string Copy(const std::string& shipped) {
        const fs::path copy = m_folder / shipped;
        fs::copy_file(ShippedBoard(shipped), copy);
        return copy.string();
    }

    std::string Write(const std::string& name, const std::string& text) {
        const fs::path path = m_folder / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    fs::path m_folder;
};

std::vector<int> Deviations(const oc::PtmLib& lib) {
    std::vector<int> values;
    for (int g = 0; g < oc::PtmLib::kGroupCount; ++g)
        values.push_back(lib.IsGroupActive(g) ? lib.GetGroupTemperature(g) : 999);
    return values;
}

TEST_F(BoardPortTest, TheShippedBoards) {
    struct Case {
        const char* name;
        bool enabled;
        int phases, perGroup;
        std::vector<int> deviations; // 999: off
    };
    const Case cases[] = {
        {"16-phases.board", true, 16, 2, {0, 2, -1, 1, 3, -2, 0, 1}},
        {"20-phases.board", true, 20, 4, {0, 3, -2, 1, -1, 999, 999, 999}},
        {"8-phases.board", true, 8, 2, {-1, 2, 0, 1, 999, 999, 999, 999}},
        {"feature-disabled.board", false, 16, 2, {0, 2, -1, 1, 3, -2, 0, 1}},
        // The library answers; the temperatures come through the device, which refuses.
        {"access-denied.board", true, 16, 2, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const auto port = boardsim::OpenBoardPort(ShippedBoard(c.name));
        oc::PtmLib lib(*port);
        lib.Update();
        EXPECT_EQ(lib.IsEnabled(), c.enabled) << c.name;
        EXPECT_EQ(lib.GetPhaseCount(), c.phases) << c.name;
        EXPECT_EQ(lib.GetPhasesPerGroup(), c.perGroup) << c.name;
        EXPECT_EQ(Deviations(lib), c.deviations) << c.name;
    }
}

TEST_F(BoardPortTest, AnItemWriteIsSavedOnTheItemsLine) {
    const std::string path = Copy("16-phases.board");
    const std::string before = ReadAll(path);
    const auto port = boardsim::OpenBoardPort(path);
    oc::PtmLib lib(*port);
    lib.Update();
    EXPECT_TRUE(lib.IsGroupActive(7));

    oc::SetItemValue(*port, oc::ItemPhaseMode, 0, 2);
    std::string expected = before;
    const std::string line = "phase_mode = 1 ";
    expected.replace(expected.find(line), line.size(), "phase_mode = 0 ");
    EXPECT_EQ(ReadAll(path), expected);
    lib.Update();
    EXPECT_FALSE(lib.IsGroupActive(4));
    EXPECT_TRUE(lib.IsGroupActive(3));

    oc::SetItemValue(*port, oc::ItemPhaseMode, 1, 2);
    EXPECT_EQ(ReadAll(path), before);
    lib.Update();
    EXPECT_TRUE(lib.IsGroupActive(4));
}

TEST_F(BoardPortTest, AWriteToAMissingItemChangesNothing) {
    const std::string text = "feature_enable = 1\n# no phase mode here\n";
    const std::string path = Write("no-mode.board", text);
    const auto port = boardsim::OpenBoardPort(path);
    port->Startup();
    EXPECT_EQ(oc::SetItemValue(*port, oc::ItemPhaseMode, 0, 2), 0u);
    EXPECT_EQ(ReadAll(path), text);
}

TEST_F(BoardPortTest, AMalformedOrUnreadableBoardIsOneLineAndNoFirmware) {
    struct Case {
        std::string path;
        std::string line;
    };
    const std::string bad = Write("bad.board", "feature_enable = 1\ngroup_count = eight\n");
    const std::string missing = (m_folder / "missing.board").string();
    const Case cases[] = {
        {bad, "kvelta: board file \"" + bad +
                  "\", line 2: group_count: \"eight\" is not a 32-bit number (decimal or 0x "
                  "hex) (no firmware library, no device)\n"},
        {missing, "kvelta: board file \"" + missing +
                      "\": cannot be read (no firmware library, no device)\n"},
        {m_folder.string(), "kvelta: board file \"" + m_folder.string() +
                                "\": cannot be read (no firmware library, no device)\n"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        const auto port = boardsim::OpenBoardPort(c.path);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
        oc::PtmLib lib(*port);
        lib.Update();
        EXPECT_FALSE(lib.IsEnabled());
        EXPECT_EQ(lib.GetPhaseCount(), 0);
        EXPECT_EQ(port->Startup(), 0u);
        EXPECT_FALSE(port->OpenDevice());
    }
}

TEST_F(BoardPortTest, ADeviceThatRefusesTheProgramIsAccessDeniedNotAMissingDevice) {
    struct Case {
        const char* device;
        bool opens;
        std::uint32_t error;
        bool denied;
    };
    const Case cases[] = {{"present", true, 0, false},
                          {"absent", false, 2, false},
                          {"denied", false, oc::kAccessDenied, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        const std::string path =
            Write("board.board", std::string("feature_enable = 1\ngroup_count = 8\n"
                                             "group_map = 0x11111111\ndevice = ") +
                                     c.device + "\n");
        const auto port = boardsim::OpenBoardPort(path);
        oc::PtmLib lib(*port);
        EXPECT_EQ(lib.IsDeviceOpen(), c.opens);
        EXPECT_EQ(lib.GetDeviceError(), c.error);
        EXPECT_EQ(lib.IsAccessDenied(), c.denied);
    }
}

TEST_F(BoardPortTest, TheBoardVariableChoosesTheSimulator) {
    const std::string path = Copy("8-phases.board");
    SetBoardVariable(path);
    rtl::TakeDebuggerOutput();
    const boardsim::FirmwareChoice simulated = boardsim::ChooseFirmware();
    EXPECT_TRUE(simulated.IsSimulated());
    EXPECT_EQ(simulated.GetBoardFile(), path);
    if (kTraceReadable) {
        EXPECT_THAT(rtl::TakeDebuggerOutput(),
                    ElementsAre("~~~K.Velta Simulated board: " + path + "\r\n"));
    }
    const auto port = simulated.CreatePort();
    ASSERT_NE(dynamic_cast<boardsim::BoardPort*>(port.get()), nullptr);
    oc::PtmLib lib(*port);
    EXPECT_EQ(lib.GetPhaseCount(), 8);
    EXPECT_NE(simulated.CreatePort(), port) << "each call makes a port of its own";
}

TEST_F(BoardPortTest, WithoutABoardFileTheRealHardware) {
    const auto expectRealHardware = [] {
        rtl::TakeDebuggerOutput();
        const boardsim::FirmwareChoice real = boardsim::ChooseFirmware();
        EXPECT_FALSE(real.IsSimulated());
        EXPECT_EQ(real.GetBoardFile(), "");
        if (kTraceReadable) {
            EXPECT_TRUE(rtl::TakeDebuggerOutput().empty()) << "no trace line for the machine";
        }
        // Only its kind is looked at: on a machine with the firmware, nothing is asked of it.
        const auto port = real.CreatePort();
        EXPECT_NE(dynamic_cast<oc::HardwarePort*>(port.get()), nullptr);
    };
    SetBoardVariable("");
    expectRealHardware();
#ifndef _WIN32
    setenv("KVELTA_BOARD", "", 1); // set, but naming nothing
    expectRealHardware();
#endif
}

} // namespace
