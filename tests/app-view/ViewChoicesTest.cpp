// The view builder's per-layout choices, from the board's phase count and phases per group.

#include "app/monitor/ViewChoices.h"
#include "layout/Layout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    int phases;
    int perGroup;
    const layout::MainLayout& expected; // the layout table's row
};

TEST(ViewChoicesTest, EachBoardGetsItsLayoutsPlacesAndPictures) {
    const Case cases[] = {
        {16, 2, layout::kMedium},
        {24, 4, layout::kLarge},
        {8, 2, layout::kSmall},
        // Eight phases or fewer are small whatever the phases per group.
        {8, 4, layout::kSmall},
        {10, 2, layout::kMedium},
        {10, 6, layout::kLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.phases) + " phases, " + std::to_string(c.perGroup) +
                     " per group");
        const ViewChoices choices = GetViewChoices(gs::ChooseLayout(c.phases, c.perGroup));
        EXPECT_EQ(choices.closeButtonLeft, c.expected.closeLeft);
        EXPECT_STREQ(choices.bigFigureFile, c.expected.bigFigureFile);
        EXPECT_EQ(choices.phasePictureLeft, c.expected.phasePictureLeft);
        EXPECT_STREQ(choices.averageLineFile, c.expected.averageLineFile);
        EXPECT_STREQ(choices.marginLineFile, c.expected.marginLineFile);
    }
    // The rows themselves differ: no two layouts share a close button's place.
    EXPECT_NE(layout::kLarge.closeLeft, layout::kMedium.closeLeft);
    EXPECT_NE(layout::kMedium.closeLeft, layout::kSmall.closeLeft);
}

TEST(ViewChoicesTest, LinesLieAtTheAverageAndTwoDegreesAboveAndBelow) {
    EXPECT_EQ(kAverageLineCorner, (vcl::TPoint{55, 162}));
    EXPECT_EQ(kMarginLineCorners[0], (vcl::TPoint{57, 135}));
    EXPECT_EQ(kMarginLineCorners[1], (vcl::TPoint{55, 192}));
}

} // namespace
