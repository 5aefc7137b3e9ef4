// The view builder's per-layout choices, from the board's phase count and phases per group.

#include "app/monitor/ViewChoices.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    int phases;
    int perGroup;
    int closeLeft;
    const char* bigFigure;
    int phaseLeft;
    const char* averageLine;
    const char* marginLine;
};

TEST(ViewChoicesTest, EachBoardGetsItsLayoutsPlacesAndPictures) {
    const Case cases[] = {
        {16, 2, 628, "big_figure.png", 607, "line01.png", "line02.png"},
        {24, 4, 748, "big_figure01.png", 722, "line03.png", "line04.png"},
        {8, 2, 365, "big_figure02.png", 342, "line01_s.png", "line02_s.png"},
        // Eight phases or fewer are small whatever the phases per group.
        {8, 4, 365, "big_figure02.png", 342, "line01_s.png", "line02_s.png"},
        {10, 2, 628, "big_figure.png", 607, "line01.png", "line02.png"},
        {10, 6, 748, "big_figure01.png", 722, "line03.png", "line04.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.phases) + " phases, " + std::to_string(c.perGroup) +
                     " per group");
        const ViewChoices choices = GetViewChoices(gs::ChooseLayout(c.phases, c.perGroup));
        EXPECT_EQ(choices.closeButtonLeft, c.closeLeft);
        EXPECT_STREQ(choices.bigFigureFile, c.bigFigure);
        EXPECT_EQ(choices.phasePictureLeft, c.phaseLeft);
        EXPECT_STREQ(choices.averageLineFile, c.averageLine);
        EXPECT_STREQ(choices.marginLineFile, c.marginLine);
    }
}

TEST(ViewChoicesTest, LinesLieAtTheAverageAndTwoDegreesAboveAndBelow) {
    EXPECT_EQ(kAverageLineCorner, (vcl::TPoint{55, 162}));
    EXPECT_EQ(kMarginLineCorners[0], (vcl::TPoint{57, 135}));
    EXPECT_EQ(kMarginLineCorners[1], (vcl::TPoint{55, 192}));
}

} // namespace
