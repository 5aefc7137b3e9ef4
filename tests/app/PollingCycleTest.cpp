// The polling cycle over the phase monitor library on a fake firmware port: which bar
// shows which phase, and which bars a tick redraws.

#include "app/monitor/PollingCycle.h"
#include "app/monitor/PhaseBar.h"

#include "Oc/BiosInterface.h"
#include "Oc/FakeFirmwarePort.h"
#include "Oc/PtmLib.h"
#include "rtl/DebuggerOutput.h"
#include "support/Pixels.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

using octest::FakeFirmwarePort;
using polling::PhaseToBarSlot;
using testing::ElementsAreArray;

namespace {

std::vector<int> Slots(int phaseCount, int phasesPerGroup) {
    std::vector<int> slots;
    for (int phase = 0; phase < phaseCount; ++phase)
        slots.push_back(PhaseToBarSlot(phase, phaseCount, phasesPerGroup));
    return slots;
}

// Every slot 0 .. N - 1 exactly once.
void ExpectOneToOne(int phaseCount, int phasesPerGroup) {
    const std::vector<int> slots = Slots(phaseCount, phasesPerGroup);
    const std::set<int> distinct(slots.begin(), slots.end());
    EXPECT_EQ(distinct.size(), slots.size()) << "two phases share a bar";
    if (!slots.empty()) {
        EXPECT_GE(*distinct.begin(), 0);
        EXPECT_LT(*distinct.rbegin(), phaseCount);
    }
}

} // namespace

TEST(PhaseToBarSlot, InterleavesGroupsZeroAndFourThenRotatesTheRest) {
    EXPECT_THAT(Slots(16, 2),
                ElementsAreArray({0, 2, 4, 7, 6, 9, 8, 11, 1, 3, 10, 13, 12, 15, 14, 5}));
    EXPECT_THAT(Slots(20, 4), ElementsAreArray({0,  2,  4,  6, 8,  13, 18, 11, 12, 17,
                                                10, 15, 16, 9, 14, 19, 1,  3,  5,  7}));
}

TEST(PhaseToBarSlot, FiveToEightGroupsGiveEverySlotOnce) {
    for (int perGroup : {2, 4, 6}) {
        for (int groups = 5; groups <= 8; ++groups) {
            SCOPED_TRACE(testing::Message() << groups << " groups of " << perGroup);
            ExpectOneToOne(groups * perGroup, perGroup);
        }
    }
}

TEST(PhaseToBarSlot, OtherBoardsShowPhaseIInSlotI) {
    struct Case {
        const char* name;
        int phaseCount, phasesPerGroup;
    } cases[] = {
        {"one group", 2, 2},         {"two groups", 4, 2},        {"three groups", 6, 2},
        {"four groups", 8, 2},       {"four groups of 4", 16, 4}, {"four groups of 6", 24, 6},
        {"one group of 30", 30, 30}, {"nine groups", 18, 2},      {"no phases per group", 8, 0},
        {"not whole groups", 13, 2}, {"no phases", 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> identity;
        for (int phase = 0; phase < c.phaseCount; ++phase)
            identity.push_back(phase);
        EXPECT_THAT(Slots(c.phaseCount, c.phasesPerGroup), ElementsAreArray(identity));
    }
}

TEST(PhaseToBarSlot, PhaseOutsideTheBoardKeepsItsNumber) {
    for (int phase : {-1, 16, 17, 1000})
        EXPECT_EQ(PhaseToBarSlot(phase, 16, 2), phase);
}

namespace {

// An item the firmware offers: listed in its group and readable.
void Offer(FakeFirmwarePort& port, std::uint32_t id, std::uint32_t value) {
    port.AddItems(id >> 24, {id});
    port.items[id] = octest::FakeItem{1, value};
}

// Counts the pictures one bar hands out.
struct RedrawCounter {
    int count = 0;
    void Take(const vcl::TBitmap&) { ++count; }
};

std::unique_ptr<vcl::TBitmap> Blank(int width, int height) {
    auto b = std::make_unique<vcl::TBitmap>();
    testpixels::Filled32(*b, width, height, {1, 2, 3, 255});
    return b;
}

class PollTest : public testing::Test {
protected:
    void SetUp() override { rtl::TakeDebuggerOutput(); }
    void TearDown() override { rtl::TakeDebuggerOutput(); }

    // A board with groupCount groups of two phases, all on, every reading raw.
    void MakeBoard(std::uint32_t groupCount, std::uint32_t raw) {
        Offer(port, oc::ItemFeatureEnable, 1);
        Offer(port, oc::ItemGroupCount, groupCount);
        Offer(port, oc::ItemGroupMap, 0x11111111);
        for (auto& reading : port.rbec)
            reading.raw = raw;
        lib = std::make_unique<oc::PtmLib>(port);
        counters = std::vector<RedrawCounter>(lib->GetPhaseCount());
        for (RedrawCounter& counter : counters) {
            bars.push_back(std::make_unique<PhaseBar>(Blank(1, 184), Blank(1, 10)));
            bars.back()->SetOnPicture(TBarPictureEvent(&counter, &RedrawCounter::Take));
        }
    }

    // The slots redrawn since the last call.
    std::vector<int> Redrawn() {
        std::vector<int> slots;
        for (std::size_t i = 0; i < counters.size(); ++i) {
            if (counters[i].count != 0)
                slots.push_back(static_cast<int>(i));
            counters[i].count = 0;
        }
        return slots;
    }

    FakeFirmwarePort port;
    std::unique_ptr<oc::PtmLib> lib;
    std::vector<std::unique_ptr<PhaseBar>> bars;
    std::vector<RedrawCounter> counters;
};

} // namespace

TEST_F(PollTest, EveryBarShowsThePhaseMappedToIt) {
    MakeBoard(8, 40);
    // Groups 0-7 read 40 + g: total 348 over 8 groups, average 43; deviations g - 3.
    for (int g = 0; g < 8; ++g)
        port.rbec[g].raw = 40 + g;
    polling::Poll(*lib, bars);
    for (int phase = 0; phase < 16; ++phase) {
        const int slot = PhaseToBarSlot(*lib, phase);
        EXPECT_EQ(bars[slot]->GetValue(), phase / 2 - 3) << "phase " << phase;
        EXPECT_TRUE(bars[slot]->GetActive()) << "phase " << phase;
    }
    EXPECT_EQ(bars[1]->GetValue(), 4 - 3) << "the second bar shows phase 8 (group 4)";
    EXPECT_EQ(bars[15]->GetValue(), 6 - 3) << "the last bar shows phase 13 (group 6)";
}

TEST_F(PollTest, ABarTellsWhetherItsGroupHasEverAnswered) {
    MakeBoard(8, 40);
    port.rbec[4].ok = false;
    polling::Poll(*lib, bars);
    for (int phase = 0; phase < 16; ++phase) {
        const int slot = PhaseToBarSlot(*lib, phase);
        EXPECT_EQ(bars[slot]->GetHasReading(), phase / 2 != 4) << "phase " << phase;
    }
    port.rbec[4].ok = true;
    polling::Poll(*lib, bars);
    for (const auto& bar : bars)
        EXPECT_TRUE(bar->GetHasReading());
}

TEST_F(PollTest, UnchangedReadingsRedrawNoBar) {
    MakeBoard(8, 40);
    port.rbec[2].raw = 45; // total 325, average 40: group 2 is 5 above, the rest at 0
    polling::Poll(*lib, bars);
    EXPECT_THAT(Redrawn(), ElementsAreArray({PhaseToBarSlot(*lib, 4), PhaseToBarSlot(*lib, 5)}));
    for (int tick = 0; tick < 2; ++tick) {
        polling::Poll(*lib, bars);
        EXPECT_TRUE(Redrawn().empty()) << "tick " << tick;
    }
}

TEST_F(PollTest, OneChangedGroupRedrawsExactlyItsBars) {
    MakeBoard(8, 40);
    polling::Poll(*lib, bars);
    EXPECT_TRUE(Redrawn().empty()) << "every phase at the average, as the bars start";

    // Group 3 warms by 3 degrees: total 323, the average stays 40.
    port.rbec[3].raw = 43;
    polling::Poll(*lib, bars);
    const std::vector<int> group3 = {PhaseToBarSlot(*lib, 6), PhaseToBarSlot(*lib, 7)};
    EXPECT_THAT(Redrawn(), ElementsAreArray({8, 11}));
    EXPECT_THAT(group3, ElementsAreArray({8, 11}));
    for (int slot : group3)
        EXPECT_EQ(bars[slot]->GetValue(), 3);

    // Group 5 goes off and cools: the average of the seven groups on stays 40, so only
    // its bars change, to the off look and its value.
    port.items[oc::ItemGroupMap].value = 0x11011111;
    port.rbec[5].raw = 38;
    polling::Poll(*lib, bars);
    const std::vector<int> group5 = {PhaseToBarSlot(*lib, 10), PhaseToBarSlot(*lib, 11)};
    EXPECT_THAT(group5, ElementsAreArray({10, 13}));
    EXPECT_THAT(Redrawn(), ElementsAreArray(group5));
    for (int slot : group5) {
        EXPECT_FALSE(bars[slot]->GetActive());
        EXPECT_EQ(bars[slot]->GetValue(), -2);
    }
}

TEST_F(PollTest, NoPhasesUpdateTheLibraryAndTouchNothing) {
    MakeBoard(0, 40);
    ASSERT_EQ(lib->GetPhaseCount(), 0);
    const std::vector<PhaseBar*> none;
    const int mapReads = port.Count("ord3(0x1103001F)");
    const int requests = port.Count("ioctl(0x222404)");
    polling::Poll(*lib, none);
    EXPECT_EQ(port.Count("ord3(0x1103001F)"), mapReads + 1);
    EXPECT_EQ(port.Count("ioctl(0x222404)"), requests + 8);
}

TEST_F(PollTest, ListsOfOtherLengthsStayInside) {
    MakeBoard(8, 40);
    port.rbec[0].raw = 48; // total 328, average 41: group 0 at 7, the others at -1

    // The controller's list holds plain pointers. One shorter than the board goes through
    // its own length of phases and skips those whose slot it lacks (phase 7, slot 11).
    std::vector<PhaseBar*> shorter;
    for (int slot = 0; slot < 10; ++slot)
        shorter.push_back(bars[slot].get());
    polling::Poll(*lib, shorter);
    std::vector<int> values;
    for (const auto& bar : bars)
        values.push_back(bar->GetValue());
    EXPECT_THAT(values, ElementsAreArray({7, -1, 7, -1, -1, 0, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0}))
        << "slot 5 shows phase 15, past the list's length";

    // One longer than the board gives its extra bars the library's answer for phases past
    // the board: off, 0.
    std::vector<PhaseBar*> longer;
    for (auto& bar : bars)
        longer.push_back(bar.get());
    PhaseBar extra(Blank(1, 184), Blank(1, 10));
    RedrawCounter extraCounter;
    extra.SetOnPicture(TBarPictureEvent(&extraCounter, &RedrawCounter::Take));
    longer.push_back(&extra);
    longer.push_back(&extra);
    polling::Poll(*lib, longer);
    EXPECT_EQ(bars[5]->GetValue(), -1);
    EXPECT_FALSE(extra.GetActive());
    EXPECT_EQ(extra.GetValue(), 0);
    EXPECT_EQ(extraCounter.count, 1);
}

TEST_F(PollTest, AGroupWithoutAReadingIsDrawnOffAndALostOneKeepsItsLast) {
    MakeBoard(8, 40);
    port.rbec[2].ok = false; // never answers
    port.rbec[6].raw = 44;
    polling::Poll(*lib, bars);
    const std::vector<int> group2 = {PhaseToBarSlot(*lib, 4), PhaseToBarSlot(*lib, 5)};
    const std::vector<int> group6 = {PhaseToBarSlot(*lib, 12), PhaseToBarSlot(*lib, 13)};
    for (int slot : group2)
        EXPECT_FALSE(bars[slot]->GetActive()) << "slot " << slot << ": no reading, drawn off";
    for (int slot : group6) {
        EXPECT_TRUE(bars[slot]->GetActive());
        EXPECT_EQ(bars[slot]->GetValue(), 4) << "the average of the readings stays 40";
    }

    // Group 6's request fails from now on: it keeps its last reading, and stays on; group 2
    // answers at last and is drawn on.
    port.rbec[6].ok = false;
    port.rbec[2].ok = true;
    port.rbec[2].raw = 38;
    polling::Poll(*lib, bars);
    for (int slot : group6) {
        EXPECT_TRUE(bars[slot]->GetActive());
        EXPECT_EQ(bars[slot]->GetValue(), 4);
    }
    for (int slot : group2) {
        EXPECT_TRUE(bars[slot]->GetActive());
        EXPECT_EQ(bars[slot]->GetValue(), -2);
    }
}
