#include "Oc/PtmLib.h"

#include "Oc/BiosInterface.h"
#include "rtl/DebuggerOutput.h"

#include "FakeFirmwarePort.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using octest::FakeFirmwarePort;
using octest::FakeItem;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

// An item the firmware offers: listed in its group and readable with this result.
void Offer(FakeFirmwarePort& port, std::uint32_t id, std::uint32_t value,
           std::uint32_t result = 1) {
    port.AddItems(id >> 24, {id});
    port.items[id] = FakeItem{result, value};
}

// A board with the three feature items, all readable.
void Board(FakeFirmwarePort& port, std::uint32_t enable, std::uint32_t map, std::uint32_t count) {
    Offer(port, oc::ItemFeatureEnable, enable);
    Offer(port, oc::ItemGroupCount, count);
    Offer(port, oc::ItemGroupMap, map);
}

void Readings(FakeFirmwarePort& port, const std::vector<std::uint32_t>& raw) {
    for (std::size_t g = 0; g < raw.size(); ++g)
        port.rbec[g].raw = raw[g];
}

std::vector<int> Deviations(const oc::PtmLib& lib) {
    std::vector<int> values;
    for (int g = 0; g < oc::PtmLib::kGroupCount; ++g)
        values.push_back(lib.GetGroupTemperature(g));
    return values;
}

std::vector<bool> States(const oc::PtmLib& lib) {
    std::vector<bool> states;
    for (int g = 0; g < oc::PtmLib::kGroupCount; ++g)
        states.push_back(lib.IsGroupActive(g));
    return states;
}

// The trace lines can be read back only where the debugger output is kept in memory; on
// Windows they go to the debugger, where the probe's test reads them.
#ifdef _WIN32
constexpr bool kTraceReadable = false;
#else
constexpr bool kTraceReadable = true;
#endif

class PtmLibTest : public testing::Test {
protected:
    void SetUp() override { rtl::TakeDebuggerOutput(); }
    FakeFirmwarePort port;
};

TEST_F(PtmLibTest, ConstructionOpensTheDeviceStartsTheLibraryThenReadsTheItems) {
    Board(port, 1, 0x11, 2);
    oc::PtmLib lib(port);
    EXPECT_EQ(&lib.GetPort(), &port);
    EXPECT_TRUE(lib.IsDeviceOpen());
    ASSERT_GE(port.calls.size(), 4u);
    EXPECT_THAT(std::vector<std::string>(port.calls.begin(), port.calls.begin() + 4),
                ElementsAre("wow64", "open", "ioctl(0x22240C)", "ord1"));
    EXPECT_EQ(port.Count("ord1"), 1);
    EXPECT_THAT(port.CallsStartingWith("ord3"),
                ElementsAre("ord3(0x1103001D)", "ord3(0x1103001F)", "ord3(0x1103001E)"));
    EXPECT_TRUE(port.CallsStartingWith("ioctl(0x222404)").empty());
}

TEST_F(PtmLibTest, TheItemsAreLookedForMapThenEnableThenCountUpToTheFirstMissing) {
    // Each search lists group 0x11 once; the number of searches shows where it stopped.
    struct Case {
        std::vector<std::uint32_t> offered;
        int searches;
    };
    for (const Case& c : {Case{{oc::ItemFeatureEnable, oc::ItemGroupCount}, 1},
                          Case{{oc::ItemGroupMap, oc::ItemGroupCount}, 2},
                          Case{{oc::ItemGroupMap, oc::ItemFeatureEnable}, 3}}) {
        FakeFirmwarePort board;
        for (std::uint32_t id : c.offered)
            Offer(board, id, 1);
        oc::PtmLib lib(board);
        EXPECT_EQ(board.Count("ord5(0x11)"), c.searches);
        EXPECT_TRUE(board.CallsStartingWith("ord3").empty());
        EXPECT_FALSE(lib.IsEnabled());
        EXPECT_EQ(lib.GetPhaseCount(), 0);
        EXPECT_EQ(lib.GetPhasesPerGroup(), 0);
    }
}

TEST_F(PtmLibTest, WhatTheItemsSayAboutTheBoard) {
    struct Case {
        const char* name;
        FakeItem enable, map, count;
        bool enabled;
        int perGroup, phases;
    };
    const Case cases[] = {
        {"two groups of two", {1, 1}, {1, 0x11}, {1, 2}, true, 2, 4},
        {"field 0 = 3", {1, 1}, {1, 0x3}, {1, 2}, true, 6, 12},
        {"enable 2", {1, 2}, {1, 0x11}, {1, 2}, false, 2, 4},
        {"enable 0", {1, 0}, {1, 0x11111111}, {1, 8}, false, 2, 16},
        {"enable unreadable", {2, 1}, {1, 0x11}, {1, 2}, false, 2, 4},
        {"map unreadable", {1, 1}, {0, 0x33}, {1, 4}, true, 2, 8},
        {"count unreadable", {1, 1}, {1, 0x22}, {2, 4}, false, 4, 0},
        {"field 0 = 0", {1, 1}, {1, 0x10}, {1, 2}, true, 0, 0},
        // A board has at most eight groups: a larger count is read as eight.
        {"9 groups", {1, 1}, {1, 0x11111111}, {1, 9}, true, 2, 16},
        {"255 groups", {1, 1}, {1, 0x11111111}, {1, 255}, true, 2, 16},
        {"0x7FFFFFFF groups", {1, 1}, {1, 0x11111111}, {1, 0x7FFFFFFF}, true, 2, 16},
        {"0xFFFFFFFF groups", {1, 1}, {1, 0x11111111}, {1, 0xFFFFFFFF}, true, 2, 16},
        {"255 groups of six", {1, 1}, {1, 0x3}, {1, 255}, true, 6, 48},
        {"0 groups", {1, 1}, {1, 0x11}, {1, 0}, true, 2, 0},
    };
    for (const Case& c : cases) {
        FakeFirmwarePort board;
        Offer(board, oc::ItemFeatureEnable, c.enable.value, c.enable.result);
        Offer(board, oc::ItemGroupMap, c.map.value, c.map.result);
        Offer(board, oc::ItemGroupCount, c.count.value, c.count.result);
        oc::PtmLib lib(board);
        EXPECT_EQ(lib.IsEnabled(), c.enabled) << c.name;
        EXPECT_EQ(lib.GetPhasesPerGroup(), c.perGroup) << c.name;
        EXPECT_EQ(lib.GetPhaseCount(), c.phases) << c.name;
    }
}

TEST(PtmLibDecodeTest, BitSevenIsTheSignOverASevenBitMagnitude) {
    struct Case {
        std::uint32_t raw;
        int temperature;
    };
    for (const Case& c : {Case{0, 0}, Case{30, 30}, Case{0x7F, 127}, Case{0x80, 0}, Case{0x85, -5},
                          Case{0xFF, -127}})
        EXPECT_EQ(oc::PtmLib::DecodeReading(c.raw), c.temperature) << c.raw;
}

TEST_F(PtmLibTest, WithNoGroupOnTheAverageIsZeroAndEveryGroupKeepsItsReading) {
    Board(port, 1, 0x00000000, 8);
    Readings(port, {30, 33, 0x85, 0, 1, 2, 3, 4});
    oc::PtmLib lib(port);
    lib.Update();
    EXPECT_THAT(Deviations(lib), ElementsAre(30, 33, -5, 0, 1, 2, 3, 4));
    if (kTraceReadable) {
        const std::vector<std::string> trace = rtl::TakeDebuggerOutput();
        ASSERT_EQ(trace.size(), 9u);
        EXPECT_EQ(trace[2], "~~~K.Velta Temp:133\r\n");
        EXPECT_EQ(trace[8], "~~~K.Velta Total:0 Count:0 Avg:0\r\n");
    }
}

TEST_F(PtmLibTest, DeviationsFromTheTruncatedAverageOfTheGroupsThatAreOn) {
    struct Case {
        std::vector<std::uint32_t> raw;
        const char* total;
        std::vector<int> deviations;
    };
    const Case cases[] = {
        {{30, 33, 40, 40, 40, 40, 40, 40},
         "~~~K.Velta Total:63 Count:2 Avg:31\r\n",
         {-1, 2, 9, 9, 9, 9, 9, 9}},
        {{0x83, 0x84, 0, 0, 0, 0, 0, 0},
         "~~~K.Velta Total:-7 Count:2 Avg:-3\r\n",
         {0, -1, 3, 3, 3, 3, 3, 3}},
    };
    for (const Case& c : cases) {
        FakeFirmwarePort board;
        Board(board, 1, 0x00000011, 2);
        Readings(board, c.raw);
        oc::PtmLib lib(board);
        lib.Update();
        EXPECT_THAT(Deviations(lib), ElementsAreArray(c.deviations));
        if (kTraceReadable) {
            const std::vector<std::string> trace = rtl::TakeDebuggerOutput();
            ASSERT_EQ(trace.size(), 9u);
            EXPECT_EQ(trace[0], "~~~K.Velta Temp:" + std::to_string(c.raw[0]) + "\r\n");
            EXPECT_EQ(trace[8], c.total);
        }
    }
}

TEST_F(PtmLibTest, PhasesReadTheirGroup) {
    Board(port, 1, 0x00000011, 2);
    Readings(port, {30, 33});
    oc::PtmLib lib(port);
    lib.Update();
    ASSERT_EQ(lib.GetPhaseCount(), 4);
    const std::vector<int> expected = {-1, -1, 2, 2};
    for (int phase = 0; phase < 4; ++phase) {
        EXPECT_EQ(lib.GetPhaseTemperature(phase), expected[phase]) << phase;
        EXPECT_TRUE(lib.IsPhaseActive(phase)) << phase;
    }
    for (int phase : {4, -1, 1000, static_cast<int>(0x80000000)}) {
        EXPECT_EQ(lib.GetPhaseTemperature(phase), 0) << phase;
        EXPECT_FALSE(lib.IsPhaseActive(phase)) << phase;
    }
}

TEST_F(PtmLibTest, AGroupAtOrBeyondTheGroupCountIsOffWhateverItsField) {
    Board(port, 1, 0x11111111, 3);
    oc::PtmLib lib(port);
    lib.Update();
    EXPECT_THAT(States(lib), ElementsAre(true, true, true, false, false, false, false, false));
}

TEST_F(PtmLibTest, AnUnreadableGroupMapLeavesTheOnOffTableAsItWas) {
    Board(port, 1, 0x00000101, 4);
    oc::PtmLib lib(port);
    lib.Update();
    port.items[oc::ItemGroupMap] = FakeItem{2, 0x00001111};
    lib.Update();
    EXPECT_THAT(States(lib), ElementsAre(true, false, true, false, false, false, false, false));
    port.items[oc::ItemGroupMap] = FakeItem{1, 0x00001111};
    lib.Update();
    EXPECT_THAT(States(lib), ElementsAre(true, true, true, true, false, false, false, false));
}

TEST_F(PtmLibTest, AGroupWhoseReadingFailsCarriesItsLastGoodReading) {
    Board(port, 1, 0x00000111, 3);
    Readings(port, {40, 44, 46});
    port.rbec[3].ok = false; // never read: the average of the good readings of the groups on
    oc::PtmLib lib(port);
    lib.Update();
    rtl::TakeDebuggerOutput();

    Readings(port, {42, 10, 49});
    port.rbec[1].ok = false;    // fails: keeps 44
    port.rbec[2].returned = 16; // too short: keeps 46
    lib.Update();
    // On: 42, 44, 46; average 44. Group 3 stands at 42, the only good reading of a group
    // on in this update.
    EXPECT_THAT(Deviations(lib), ElementsAre(-2, 0, 2, -2, -44, -44, -44, -44));
    if (kTraceReadable) {
        EXPECT_THAT(rtl::TakeDebuggerOutput(),
                    ElementsAre("~~~K.Velta Temp:42\r\n", "~~~K.Velta Temp:0\r\n",
                                "~~~K.Velta Temp:0\r\n", "~~~K.Velta Temp:0\r\n",
                                "~~~K.Velta Temp:0\r\n",
                                "~~~K.Velta Total:132 Count:3 Avg:44\r\n"));
    }
}

TEST_F(PtmLibTest, AGroupThatHasNeverAnsweredShiftsNoBar) {
    struct Case {
        const char* name;
        std::uint32_t map, count;
        std::vector<std::uint32_t> raw;
        std::vector<int> failing;
        const char* total;
        std::vector<int> deviations;
    };
    const Case cases[] = {
        {"seven at 45, the eighth failing",
         0x11111111,
         8,
         {45, 45, 45, 45, 45, 45, 45, 0},
         {7},
         "~~~K.Velta Total:360 Count:8 Avg:45\r\n",
         {0, 0, 0, 0, 0, 0, 0, 0}},
        {"the second of two failing",
         0x11,
         2,
         {30, 0, 0, 0, 0, 0, 0, 0},
         {1},
         "~~~K.Velta Total:60 Count:2 Avg:30\r\n",
         {0, 0, -30, -30, -30, -30, -30, -30}},
        {"the truncated average, below zero",
         0x111,
         3,
         {0x83, 0x84, 0, 0, 0, 0, 0, 0},
         {2},
         "~~~K.Velta Total:-10 Count:3 Avg:-3\r\n",
         {0, -1, 0, 3, 3, 3, 3, 3}},
        {"a group that is off stands there too",
         0x11,
         2,
         {30, 34, 0, 0, 0, 0, 0, 0},
         {5},
         "~~~K.Velta Total:64 Count:2 Avg:32\r\n",
         {-2, 2, -32, -32, -32, 0, -32, -32}},
        {"no group on answers",
         0x11,
         2,
         {0, 0, 50, 50, 50, 50, 50, 50},
         {0, 1},
         "~~~K.Velta Total:0 Count:2 Avg:0\r\n",
         {0, 0, 50, 50, 50, 50, 50, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeFirmwarePort board;
        Board(board, 1, c.map, c.count);
        Readings(board, c.raw);
        for (int g : c.failing)
            board.rbec[g].ok = false;
        oc::PtmLib lib(board);
        lib.Update();
        EXPECT_THAT(Deviations(lib), ElementsAreArray(c.deviations));
        if (kTraceReadable) {
            const std::vector<std::string> trace = rtl::TakeDebuggerOutput();
            ASSERT_FALSE(trace.empty());
            EXPECT_EQ(trace.back(), c.total);
        }
    }
}

TEST_F(PtmLibTest, AGroupThatAnsweredOnceKeepsThatReadingAfterwards) {
    Board(port, 1, 0x11, 2);
    Readings(port, {30, 40});
    port.rbec[1].ok = false;
    oc::PtmLib lib(port);
    lib.Update(); // group 1 stands at 30
    EXPECT_TRUE(lib.HasGroupReading(0));
    EXPECT_FALSE(lib.HasGroupReading(1)) << "standing at the average is no reading";
    EXPECT_FALSE(lib.HasPhaseReading(2));
    port.rbec[1].ok = true;
    lib.Update(); // group 1 reads 40
    Readings(port, {50, 0});
    port.rbec[1].ok = false;
    lib.Update(); // group 1 keeps 40, not this update's 50
    EXPECT_THAT(Deviations(lib), ElementsAre(5, -5, -45, -45, -45, -45, -45, -45));
    EXPECT_TRUE(lib.HasGroupReading(1)) << "its last reading is one";
    EXPECT_TRUE(lib.HasPhaseReading(3));
    EXPECT_FALSE(lib.HasPhaseReading(4)) << "past the board";
    EXPECT_FALSE(lib.HasGroupReading(-1));
    EXPECT_FALSE(lib.HasGroupReading(8));
}

TEST_F(PtmLibTest, TheFirmwareIsMissingWithoutLibraryOrDeviceButNotWhenRefused) {
    const struct {
        const char* name;
        bool libraryMissing;
        bool items; // the firmware lists the feature items
        bool deviceOpens;
        std::uint32_t deviceError;
        bool missing;
    } cases[] = {
        {"library and device there", false, true, true, 0, false},
        {"no library", true, false, true, 0, true},
        {"no device, no items", false, false, false, 2, true},
        {"no device, but the firmware's word on the feature", false, true, false, 2, false},
        {"the device refuses the program", false, false, false, oc::kAccessDenied, false},
        {"no library, the device refuses", true, false, false, oc::kAccessDenied, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeFirmwarePort board;
        if (c.items)
            Board(board, 0, 0x11, 2);
        board.libraryMissing = c.libraryMissing;
        board.deviceOpens = c.deviceOpens;
        board.deviceError = c.deviceError;
        const oc::PtmLib lib(board);
        EXPECT_EQ(lib.IsFirmwareMissing(), c.missing);
    }
}

TEST_F(PtmLibTest, WithoutPhasesPerGroupEveryGroupIsOffAndNothingDividesByZero) {
    Board(port, 1, 0x11111110, 8);
    Readings(port, {30, 31, 32, 33, 34, 35, 36, 37});
    oc::PtmLib lib(port);
    ASSERT_EQ(lib.GetPhasesPerGroup(), 0);
    lib.Update();
    EXPECT_THAT(States(lib), ElementsAre(false, false, false, false, false, false, false, false));
    EXPECT_EQ(lib.GetPhaseTemperature(0), 0);
    if (kTraceReadable) {
        EXPECT_THAT(rtl::TakeDebuggerOutput(),
                    testing::Contains("~~~K.Velta Total:0 Count:0 Avg:0\r\n"));
    }
}

TEST_F(PtmLibTest, MoreGroupsThanTheEightTheFirmwareHasGiveNoPhasesPastThem) {
    Board(port, 1, 0x11111111, 9);
    Readings(port, {30, 31, 32, 33, 34, 35, 36, 37});
    oc::PtmLib lib(port);
    lib.Update();
    ASSERT_EQ(lib.GetPhaseCount(), 16);
    EXPECT_TRUE(lib.IsPhaseActive(15));
    EXPECT_THAT(States(lib), ElementsAre(true, true, true, true, true, true, true, true));
    for (int phase : {16, 17}) {
        EXPECT_FALSE(lib.IsPhaseActive(phase));
        EXPECT_EQ(lib.GetPhaseTemperature(phase), 0);
    }
}

TEST_F(PtmLibTest, AnUpdateReadsTheMapOnceAndEveryGroupsTemperature) {
    Board(port, 1, 0x11111111, 8);
    oc::PtmLib lib(port);
    port.calls.clear();
    port.requests.clear();
    lib.Update();
    EXPECT_THAT(port.CallsStartingWith("ord"), ElementsAre("ord3(0x1103001F)"));
    ASSERT_EQ(port.requests.size(), 8u);
    for (std::uint32_t g = 0; g < 8; ++g) {
        const std::vector<std::uint8_t>& input = port.requests[g].input;
        ASSERT_EQ(input.size(), sizeof(void*) == 8 ? 32u : 20u);
        const std::vector<std::uint8_t>& block =
            input.size() == 32 ? std::vector<std::uint8_t>(input.begin() + 16, input.end())
                               : port.requests[g].addressedBlock;
        EXPECT_EQ(block[4], 182);
        EXPECT_EQ(block[12], 17 + g);
    }
}

} // namespace
