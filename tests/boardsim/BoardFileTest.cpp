#include "boardsim/BoardFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using testing::ElementsAre;
using testing::Pair;

namespace {

TEST(BoardFileTest, ReadsEveryKey) {
    const std::string text = "# a board\r\n"
                             "\r\n"
                             "feature_enable = 1\r\n"
                             "group_count=8   # eight groups\r\n"
                             "\tgroup_map = 0x11111111\r\n"
                             "phase_mode = 0X0\r\n"
                             "rbec = 45, 47 44,46 48 43 0x85 0xFF\r\n"
                             "unreadable = 0x1103001E 287453983\r\n"
                             "rbec_fail = 7 2\r\n"
                             "device = absent\r\n"
                             "library = present\r\n"
                             "drift = 1\r\n"
                             "saving_group_map = 0x00001111\r\n";
    boardsim::BoardFile file;
    std::string error;
    ASSERT_TRUE(file.Parse(text, "a.board", error)) << error;
    const boardsim::Board& board = file.GetBoard();
    EXPECT_THAT(board.items, ElementsAre(Pair(0x1103001C, 0), Pair(0x1103001D, 1),
                                         Pair(0x1103001E, 8), Pair(0x1103001F, 0x11111111)));
    EXPECT_THAT(board.rbec, ElementsAre(45, 47, 44, 46, 48, 43, 0x85, 0xFF));
    EXPECT_THAT(board.unreadable, ElementsAre(0x1103001E, 0x1122331F));
    EXPECT_THAT(board.rbecFail, ElementsAre(2, 7));
    EXPECT_FALSE(board.devicePresent);
    EXPECT_TRUE(board.libraryPresent);
    EXPECT_TRUE(board.drift);
    EXPECT_EQ(board.savingGroupMap, 0x00001111u);
}

TEST(BoardFileTest, AnAbsentKeyIsAMissingItemOrTheDefault) {
    boardsim::BoardFile file;
    std::string error;
    ASSERT_TRUE(file.Parse("group_map = 0x11\n", "b.board", error));
    const boardsim::Board& board = file.GetBoard();
    EXPECT_THAT(board.items, ElementsAre(Pair(0x1103001F, 0x11)));
    EXPECT_THAT(board.rbec, ElementsAre(0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_TRUE(board.unreadable.empty());
    EXPECT_TRUE(board.rbecFail.empty());
    EXPECT_TRUE(board.devicePresent);
    EXPECT_TRUE(board.libraryPresent);
    EXPECT_FALSE(board.drift);
    EXPECT_FALSE(board.savingGroupMap.has_value());
}

TEST(BoardFileTest, AByteOrderMarkStaysAndIsNoPartOfTheFirstKey) {
    boardsim::BoardFile file;
    std::string error;
    ASSERT_TRUE(file.Parse("\xEF\xBB\xBFphase_mode = 1\n", "", error)) << error;
    EXPECT_TRUE(file.SaveItem(0x1103001C, 0));
    EXPECT_EQ(file.GetText(), "\xEF\xBB\xBFphase_mode = 0\n");
}

TEST(BoardFileTest, AMalformedLineIsNamedWithItsFileAndNumber) {
    struct Case {
        std::string text;
        std::string error;
    };
    const std::string at = "board file \"x.board\", line ";
    const Case cases[] = {
        {"feature_enable 1", at + "1: expected \"key = value\""},
        {"# comment\n\ncolour = red", at + "3: unknown key \"colour\""},
        {"= 5", at + "1: unknown key \"\""},
        {"\xEF\xBB\xBF\xEF\xBB\xBF"
         "drift = 1",
         at + "1: unknown key \"\\xEF\\xBB\\xBFdrift\""},
        {"drift = 1\n\xEF\xBB\xBF"
         "device = absent",
         at + "2: unknown key \"\\xEF\\xBB\\xBFdevice\""},
        {"group_count = 2\ngroup_count = 3", at + "2: key \"group_count\" given twice"},
        {"group_map = 0x1G",
         at + "1: group_map: \"0x1G\" is not a 32-bit number (decimal or 0x hex)"},
        {"group_map = 0x100000000",
         at + "1: group_map: \"0x100000000\" is not a 32-bit number (decimal or 0x hex)"},
        {"phase_mode = -1",
         at + "1: phase_mode: \"-1\" is not a 32-bit number (decimal or 0x hex)"},
        {"feature_enable = 4294967296",
         at + "1: feature_enable: \"4294967296\" is not a 32-bit number (decimal or 0x hex)"},
        {"group_count =  # none",
         at + "1: group_count: \"\" is not a 32-bit number (decimal or 0x hex)"},
        {"feature_enable = 0x", at + "1: feature_enable: \"0x\" is not a 32-bit number "
                                     "(decimal or 0x hex)"},
        {"rbec = 1 2 3 4 5 6 7", at + "1: rbec: needs 8 readings, one per group, found 7"},
        {"rbec = 1 2 3 4 5 6 7 8 9", at + "1: rbec: needs 8 readings, one per group, found 9"},
        {"rbec = 1 2 3 4 5 6 7 256", at + "1: rbec: \"256\" is not a reading (0-255)"},
        {"rbec_fail = 8", at + "1: rbec_fail: \"8\" is not a group (0-7)"},
        {"unreadable = 0x1103001Z", at + "1: unreadable: \"0x1103001Z\" is not an item identifier"},
        {"device = gone", at + "1: device: \"gone\" is not \"absent\", \"present\" or \"denied\""},
        {"library = ABSENT", at + "1: library: \"ABSENT\" is neither \"absent\" nor \"present\""},
        {"drift = yes", at + "1: drift: \"yes\" is neither 0 nor 1"},
        {std::string("group_map = 1\0", 14),
         at + "1: group_map: \"1\\x00\" is not a 32-bit number (decimal or 0x hex)"},
    };
    for (const Case& c : cases) {
        boardsim::BoardFile file;
        std::string error;
        EXPECT_FALSE(file.Parse(c.text, "x.board", error)) << c.text;
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(file.GetBoard().items.empty());
    }
}

TEST(BoardFileTest, AFileThatCannotBeReadIsNamed) {
    boardsim::BoardFile file;
    std::string error;
    EXPECT_FALSE(file.Load("no/such/folder/nothing.board", error));
    EXPECT_EQ(error, "board file \"no/such/folder/nothing.board\": cannot be read");
}

TEST(BoardFileTest, SavingAnItemRewritesOnlyItsValueInItsOwnNotation) {
    const std::string text = "# keep me\r\n"
                             "phase_mode = 1        # the mode\r\n"
                             "group_map = 0x0011    # two groups\r\n"
                             "group_count = 2\r\n";
    boardsim::BoardFile file;
    std::string error;
    ASSERT_TRUE(file.Parse(text, "", error));
    EXPECT_TRUE(file.SaveItem(0x1103001C, 0));
    EXPECT_TRUE(file.SaveItem(0x1103001F, 0x1234));
    EXPECT_TRUE(file.SaveItem(0x1103001E, 4000000000u));
    EXPECT_TRUE(file.SaveItem(0x1103001F, 0xABCDEF12));
    EXPECT_EQ(file.GetText(), "# keep me\r\n"
                              "phase_mode = 0        # the mode\r\n"
                              "group_map = 0xABCDEF12    # two groups\r\n"
                              "group_count = 4000000000\r\n");
    EXPECT_EQ(file.GetBoard().items.at(0x1103001F), 0xABCDEF12u);
    EXPECT_FALSE(file.SaveItem(0x1103001D, 1));
}

TEST(BoardFileTest, ASavedValueKeepsItsNotationAndReadsBackTheSame) {
    struct Case {
        const char* written;
        std::uint32_t saved;
        const char* expected;
    };
    const Case cases[] = {
        {"7", 4000000000u, "4000000000"},
        {"0x1", 0x12, "0x12"},
        {"0x0011", 0x2, "0x0002"},
        {"0x0", 0, "0x0"},
        {"0x00000000", 0, "0x00000000"},
        {"0X11", 0xAB, "0XAB"},
        {"0xab", 0xCD, "0xcd"},
        {"0xAb", 0xCD, "0xCD"},
        // More digits than a 32-bit number needs: all of them stay, none is cut.
        {"0x00000000000011", 0x1234, "0x00000000001234"},
        {"0x0000000000000000000011", 0xFFFFFFFF, "0x00000000000000FFFFFFFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        boardsim::BoardFile file;
        std::string error;
        ASSERT_TRUE(file.Parse(std::string("group_map = ") + c.written + "  # map\n", "", error))
            << error;
        ASSERT_TRUE(file.SaveItem(0x1103001F, c.saved));
        EXPECT_EQ(file.GetText(), std::string("group_map = ") + c.expected + "  # map\n");
        boardsim::BoardFile reread;
        ASSERT_TRUE(reread.Parse(file.GetText(), "", error)) << error;
        EXPECT_EQ(reread.GetBoard().items.at(0x1103001F), c.saved);
    }
}

} // namespace
