#include "boardsim/SimulatedLibrary.h"

#include "Oc/BiosInterface.h"
#include "boardsim/BoardPort.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const char* const kBoard = "feature_enable = 1\n"
                           "group_count = 4\n"
                           "group_map = 0x00001111\n"
                           "phase_mode = 1\n"
                           "unreadable = 0x1103001E\n";

boardsim::BoardPort Port(const std::string& text) {
    boardsim::BoardFile file;
    std::string error;
    EXPECT_TRUE(file.Parse(text, "", error)) << error;
    return boardsim::BoardPort(std::move(file));
}

TEST(SimulatedLibraryTest, TheProgramFindsAndReadsTheBoardsItems) {
    boardsim::BoardPort port = Port(kBoard);
    port.Startup();
    for (std::uint32_t id :
         {oc::ItemPhaseMode, oc::ItemFeatureEnable, oc::ItemGroupCount, oc::ItemGroupMap})
        EXPECT_TRUE(oc::ItemExists(port, id)) << std::hex << id;
    for (std::uint32_t id : {0x11030020u, 0x1103001Bu, 0x1203001Fu, 0u})
        EXPECT_FALSE(oc::ItemExists(port, id)) << std::hex << id;

    std::uint32_t value = 0;
    EXPECT_TRUE(oc::GetItemValue(port, oc::ItemGroupMap, value));
    EXPECT_EQ(value, 0x00001111u);
    value = 77;
    EXPECT_EQ(port.ReadItem(oc::ItemGroupCount, &value), 2u);
    EXPECT_EQ(value, 77u);
    EXPECT_EQ(port.ReadItem(0x11030020, &value), 0u);
    EXPECT_EQ(port.ReadItem(oc::ItemGroupMap, nullptr), 0u);
}

TEST(SimulatedLibraryTest, TheGroupListWalksEveryItemInOrder) {
    boardsim::BoardPort port = Port(kBoard);
    port.Startup();
    oc::GroupInfoTraverser walk(port, 0x11);
    std::vector<std::uint32_t> ids;
    for (; !walk.IsDone(); walk.Next()) {
        std::uint32_t id = 0;
        std::memcpy(&id, walk.GetCurrentItem(), sizeof(id));
        ids.push_back(id);
    }
    EXPECT_THAT(ids, testing::ElementsAre(0x1103001C, 0x1103001D, 0x1103001E, 0x1103001F));
    EXPECT_EQ(port.NextEntry(0), 0u);
    EXPECT_EQ(port.EntryData(0), nullptr);
}

TEST(SimulatedLibraryTest, ListsMustBeTheLibrarysOwnAndFitTheirBuffer) {
    boardsim::BoardPort port = Port(kBoard);
    port.Startup();
    std::uint8_t list[4096] = {};
    EXPECT_EQ(port.EntryCount(list), 0u);
    EXPECT_EQ(port.FirstEntry(list), 0u);
    EXPECT_EQ(port.EntryCount(nullptr), 0u);
    std::uint32_t size = 79; // the header and four entries need 80
    EXPECT_EQ(port.FetchGroupList(0x11, list, &size), 0u);
    size = 80;
    EXPECT_EQ(port.FetchGroupList(0x11, list, &size), 1u);
    EXPECT_EQ(port.FetchGroupList(0x11, nullptr, &size), 0u);
    EXPECT_EQ(port.FetchGroupList(0x11, list, nullptr), 0u);
    EXPECT_EQ(port.FetchGroupList(0x12, list, &size), 0u);
    EXPECT_EQ(port.FetchItemList(nullptr, list, &size), 0u);
}

TEST(SimulatedLibraryTest, NothingAnswersBeforeTheStartUpCallOrWithoutTheLibrary) {
    for (const char* text : {kBoard, "library = absent\nfeature_enable = 1\n"}) {
        boardsim::BoardPort port = Port(text);
        if (port.GetFile().GetBoard().libraryPresent) {
            EXPECT_FALSE(oc::ItemExists(port, oc::ItemFeatureEnable));
            EXPECT_EQ(port.WriteItem(oc::ItemPhaseMode, 0, 2), 0u);
            EXPECT_EQ(port.Startup(), 1u);
            EXPECT_TRUE(oc::ItemExists(port, oc::ItemFeatureEnable));
        } else {
            EXPECT_EQ(port.Startup(), 0u);
            EXPECT_FALSE(oc::ItemExists(port, oc::ItemFeatureEnable));
            std::uint32_t value = 0;
            EXPECT_FALSE(oc::GetItemValue(port, oc::ItemFeatureEnable, value));
        }
    }
}

TEST(SimulatedLibraryTest, TheSavingGroupMapHoldsWhileThePhaseModeIsNotOne) {
    boardsim::BoardPort port = Port("phase_mode = 1\ngroup_map = 0x11111111\n"
                                    "saving_group_map = 0x00001111\n");
    port.Startup();
    struct Case {
        std::uint32_t mode;
        std::uint32_t map;
    };
    for (const Case& c :
         {Case{1, 0x11111111}, Case{0, 0x00001111}, Case{2, 0x00001111}, Case{1, 0x11111111}}) {
        EXPECT_EQ(oc::SetItemValue(port, oc::ItemPhaseMode, c.mode, 2), 1u);
        std::uint32_t map = 0;
        EXPECT_TRUE(oc::GetItemValue(port, oc::ItemGroupMap, map));
        EXPECT_EQ(map, c.map) << c.mode;
    }
}

} // namespace
