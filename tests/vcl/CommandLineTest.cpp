// The command-line switch finder, with the program's own use of it: the switch "b" behind
// '-' alone, in either case.

#include "vcl/core/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vcl;

namespace {

struct SwitchCase {
    std::vector<std::string> params;
    bool found;
};

} // namespace

TEST(FindCmdLineSwitch, FindsTheSwitchBehindItsCharacterOnly) {
    const SwitchCase cases[] = {
        {{"-b"}, true},
        {{"-B"}, true},
        {{"C:\\boards\\x.board", "-b"}, true},
        {{"-x", "-B", "-y"}, true},
        {{}, false},
        {{""}, false},
        {{"-"}, false},
        {{"b"}, false},
        {{"B"}, false},
        {{"/b"}, false},
        {{"-bb"}, false},
        {{"-b "}, false},
        {{" -b"}, false},
        {{"--b"}, false},
        {{"-background"}, false},
        {{"-a", "/B", "bb"}, false},
    };
    for (const SwitchCase& c : cases) {
        std::string shown;
        for (const std::string& p : c.params)
            shown += "[" + p + "]";
        EXPECT_EQ(FindCmdLineSwitch(c.params, "b", "-", true), c.found) << shown;
    }
}

TEST(FindCmdLineSwitch, HonoursTheSwitchCharactersAndTheCase) {
    EXPECT_TRUE(FindCmdLineSwitch({"/b"}, "b", "-/", true));
    EXPECT_TRUE(FindCmdLineSwitch({"-b"}, "b", "-/", true));
    EXPECT_FALSE(FindCmdLineSwitch({"-b"}, "b", "/", true));
    EXPECT_FALSE(FindCmdLineSwitch({"-b"}, "b", "", true));

    EXPECT_TRUE(FindCmdLineSwitch({"-b"}, "b", "-", false));
    EXPECT_FALSE(FindCmdLineSwitch({"-B"}, "b", "-", false));
    EXPECT_TRUE(FindCmdLineSwitch({"-Seconds"}, "SECONDS", "-", true));
    // Case folding is ASCII only: bytes above 127 match themselves alone.
    EXPECT_FALSE(FindCmdLineSwitch({"-\xC4"}, "\xE4", "-", true));
    EXPECT_TRUE(FindCmdLineSwitch({"-\xC4"}, "\xC4", "-", true));
}

TEST(ParamStrings, SkipsTheProgramNameAndNullEntries) {
    const char* argv[] = {"kvelta.exe", "-b", nullptr, "x"};
    EXPECT_EQ(ParamStrings(4, argv), (std::vector<std::string>{"-b", "x"}));
    EXPECT_EQ(ParamStrings(1, argv), std::vector<std::string>{});
    EXPECT_EQ(ParamStrings(0, nullptr), std::vector<std::string>{});
}
