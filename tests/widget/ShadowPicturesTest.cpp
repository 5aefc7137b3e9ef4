// The main window's shadow is chosen by the same rule as the window's own layout.

#include "gui/widget/ShadowPictures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ShadowPictures, TheBoardsPhasesChooseThePicture) {
    struct Case {
        int phaseCount;
        int phasesPerGroup;
        std::string file;
    };
    // The limits are strict: more than 8 phases, more than 2 phases per group.
    const std::vector<Case> cases = {
        {10, 4, "tbg_00_shadow.png"}, {24, 3, "tbg_00_shadow.png"}, {10, 2, "tbg_01_shadow.png"},
        {9, 1, "tbg_01_shadow.png"},  {8, 4, "tbg_02_shadow.png"},  {8, 2, "tbg_02_shadow.png"},
        {4, 8, "tbg_02_shadow.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gs::ShadowPictureFile(gs::ChooseLayout(c.phaseCount, c.phasesPerGroup)), c.file)
            << c.phaseCount << " phases, " << c.phasesPerGroup << " per group";
    }
    EXPECT_STREQ(gs::kWarnShadowPictureFile, "pop_01_shadow.png");
}
