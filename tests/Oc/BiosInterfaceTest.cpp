#include "Oc/BiosInterface.h"

#include "FakeFirmwarePort.h"
#include "rtl/MessageBox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using octest::FakeEntry;
using octest::FakeFirmwarePort;
using octest::FakeItem;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

constexpr std::uint32_t kWanted = 0x1103001F;

TEST(ItemExistsTest, AGroupWhoseListCannotBeFetchedHasNoItemsAndNoEntryIsAsked) {
    FakeFirmwarePort port;
    EXPECT_FALSE(oc::ItemExists(port, kWanted));
    EXPECT_THAT(port.calls, ElementsAre("ord5(0x11)"));
}

TEST(ItemExistsTest, TheGroupIsTheIdentifiersTopByte) {
    FakeFirmwarePort port;
    oc::ItemExists(port, 0xA2010003);
    EXPECT_THAT(port.calls, ElementsAre("ord5(0xA2)"));
}

TEST(ItemExistsTest, AMatchInTheThirdOfThreeEntries) {
    FakeFirmwarePort port;
    port.groups[0x11] = {FakeEntry{0x11030001, 0x11030001}, FakeEntry{0x11030002, {}},
                         FakeEntry{0x11030003, kWanted}};
    EXPECT_TRUE(oc::ItemExists(port, kWanted));
    EXPECT_EQ(port.Count("ord11(0x11030001)") + port.Count("ord11(0x11030002)") +
                  port.Count("ord11(0x11030003)"),
              3);
    // Open the walk, then per entry: its data, its item list, and that list's first
    // entry's data when the list came; step to the next entry in between.
    EXPECT_THAT(port.calls,
                ElementsAre("ord5(0x11)", "ord7", "ord6",                         // open
                            "ord9", "ord11(0x11030001)", "ord6", "ord9", "ord10", // entry 0
                            "ord9", "ord11(0x11030002)", "ord10",                 // entry 1
                            "ord9", "ord11(0x11030003)", "ord6", "ord9"));        // entry 2
}

TEST(ItemExistsTest, NoMatchWalksEveryEntryButNeverStepsPastTheLast) {
    FakeFirmwarePort port;
    port.groups[0x11] = {FakeEntry{1, 0x11030001}, FakeEntry{2, 0x11030002},
                         FakeEntry{3, 0x11030003}};
    EXPECT_FALSE(oc::ItemExists(port, kWanted));
    EXPECT_EQ(port.CallsStartingWith("ord11").size(), 3u);
    EXPECT_EQ(port.Count("ord10"), 2);
}

TEST(ItemExistsTest, OnlyTheItemListsFirstEntryCounts) {
    // The group entry's own data word is the identifier, but its item list says otherwise.
    FakeFirmwarePort port;
    port.groups[0x11] = {FakeEntry{kWanted, 0x11030005}};
    EXPECT_FALSE(oc::ItemExists(port, kWanted));
}

TEST(ItemExistsTest, AnEmptyGroupListHasNoItems) {
    FakeFirmwarePort port;
    port.groups[0x11] = {};
    EXPECT_FALSE(oc::ItemExists(port, kWanted));
    EXPECT_TRUE(port.CallsStartingWith("ord11").empty());
}

TEST(GetItemValueTest, OnlyBitZeroOfTheResultTellsSuccess) {
    struct Case {
        std::uint32_t result;
        bool read;
    };
    for (const Case& c : {Case{1, true}, Case{3, true}, Case{0xFFFFFFFF, true}, Case{2, false},
                          Case{0, false}, Case{0xFFFFFFFE, false}}) {
        FakeFirmwarePort port;
        port.items[kWanted] = FakeItem{c.result, 0x00001111};
        std::uint32_t value = 0;
        EXPECT_EQ(oc::GetItemValue(port, kWanted, value), c.read) << c.result;
        if (c.read) {
            EXPECT_EQ(value, 0x00001111u);
        }
        EXPECT_THAT(port.calls, ElementsAre("ord3(0x1103001F)"));
    }
}

TEST(SetItemValueTest, PassesItsArgumentsAndReturnsTheLibrarysResult) {
    FakeFirmwarePort port;
    port.writeResult = 0xABCD;
    EXPECT_EQ(oc::SetItemValue(port, oc::ItemPhaseMode, 1, 2), 0xABCDu);
    EXPECT_THAT(port.calls, ElementsAre("ord2(0x1103001C,1,2)"));
}

TEST(GroupInfoTraverserTest, NextOnTheLastEntryEndsTheWalkWithoutAskingTheLibrary) {
    FakeFirmwarePort port;
    port.AddItems(0x11, {0x11000001, 0x11000002});
    oc::GroupInfoTraverser walk(port, 0x11);
    EXPECT_EQ(walk.GetCount(), 2);
    walk.Next();
    EXPECT_EQ(walk.GetPosition(), 1);
    EXPECT_FALSE(walk.IsDone());
    walk.Next();
    EXPECT_EQ(walk.GetPosition(), 2);
    EXPECT_TRUE(walk.IsDone());
    walk.Next();
    EXPECT_EQ(walk.GetPosition(), 2);
    EXPECT_EQ(port.Count("ord10"), 1);
}

TEST(GroupInfoTraverserTest, AFailedOpenLeavesAnEmptyWalk) {
    FakeFirmwarePort port;
    oc::GroupInfoTraverser walk(port, 0x11);
    EXPECT_EQ(walk.GetCount(), 0);
    EXPECT_TRUE(walk.IsDone());
    EXPECT_THAT(port.calls, ElementsAre("ord5(0x11)"));
}

TEST(GroupInfoTraverserTest, CloseThenOpenWalksAgain) {
    FakeFirmwarePort port;
    port.AddItems(0x11, {0x11000001, 0x11000002, 0x11000003});
    oc::GroupInfoTraverser walk(port, 0x11);
    walk.Next();
    walk.Close();
    EXPECT_FALSE(walk.IsOpen());
    EXPECT_TRUE(walk.Open(0x11));
    EXPECT_EQ(walk.GetPosition(), 0);
    EXPECT_EQ(walk.GetCount(), 3);
}

void OpenTwice() {
#ifdef _WIN32
    _putenv("KVELTA_MESSAGE_BOXES=stderr");
#endif
    rtl::SetMessageBoxHandler({});
    FakeFirmwarePort port;
    port.AddItems(0x11, {0x11000001});
    oc::GroupInfoTraverser walk(port, 0x11);
    walk.Open(0x11);
}

TEST(GroupInfoTraverserDeathTest, OpeningAnOpenTraverserIsAProgrammingError) {
    EXPECT_EXIT(OpenTwice(), testing::ExitedWithCode(3),
                HasSubstr("Assertion failed: !IsOpen(), file src\\Oc\\BiosInterface, line "));
}

} // namespace
