#include "vcl/core/DisplayScale.h"

#include <gtest/gtest.h>

using vcl::TDisplayScale;

TEST(DisplayScale, NearestPictureSetForTheMonitorsDpi) {
    const struct {
        int dpi;
        int percent;
    } cases[] = {
        {0, 100},   {72, 100},  {96, 100},  {107, 100}, // below halfway to 120
        {108, 125},                                     // halfway: the larger set
        {120, 125}, {131, 125}, {132, 150}, {144, 150}, {168, 175},
        {180, 200}, {192, 200}, {215, 200}, {216, 250}, {240, 250},
        {263, 250}, {264, 300}, {288, 300}, {480, 300}, {-5, 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.percent, TDisplayScale::ForDpi(c.dpi).GetPercent()) << c.dpi << " DPI";
}

TEST(DisplayScale, EverySetIsDrawnForItsOwnDpi) {
    for (int percent : TDisplayScale::kPercents) {
        const TDisplayScale scale = TDisplayScale::ForPercent(percent);
        EXPECT_EQ(percent, scale.GetPercent());
        EXPECT_EQ(scale, TDisplayScale::ForDpi(scale.GetDpi()));
    }
    EXPECT_EQ(192, TDisplayScale::ForPercent(200).GetDpi());
    EXPECT_TRUE(TDisplayScale::ForPercent(110).IsDesign()); // not a set
}

TEST(DisplayScale, DesignPixelsRoundToTheNearestPixelHalvesAwayFromZero) {
    const struct {
        int percent;
        int design;
        int scaled;
    } cases[] = {
        {100, 415, 415}, {100, -8, -8},  {125, 415, 519}, // 518.75
        {125, 2, 3},     {125, -2, -3},                   // 2.5: away from zero
        {125, -8, -10},  {150, -8, -12}, {150, 347, 521}, // 520.5
        {175, 347, 607}, {175, 1, 2},                     // 1.75
        {200, -8, -16},  {250, 97, 243}, {300, 800, 2400}, {150, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.scaled, TDisplayScale::ForPercent(c.percent).Scale(c.design))
            << c.design << " at " << c.percent << " %";
    EXPECT_EQ((vcl::TPoint{-12, 69}), TDisplayScale::ForPercent(150).Scale(vcl::TPoint{-8, 46}));
}

TEST(DisplayScale, PictureFolderOfEachSet) {
    EXPECT_EQ("", TDisplayScale().GetPictureFolder());
    EXPECT_EQ("125\\", TDisplayScale::ForPercent(125).GetPictureFolder());
    EXPECT_EQ("300\\", TDisplayScale::ForDpi(288).GetPictureFolder());
}
