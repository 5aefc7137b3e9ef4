#include "gui/graphics/image.h"
#include "support/Pixels.h"

#include <gtest/gtest.h>

using namespace gs;
using namespace testpixels;

TEST(LuminancePlane, WeighsChannelsAndRoundsHalvesUp) {
    struct Case {
        Bgr pixel;
        int expected;
    } cases[] = {
        {{0, 0, 255}, 76},                                          // red
        {{0, 255, 0}, 150},                                         // green
        {{255, 0, 0}, 29},                                          // blue
        {{255, 255, 255}, 255}, {{0, 0, 0}, 0}, {{77, 77, 77}, 77}, // any grey keeps its value
        {{128, 128, 128}, 128},
    };
    for (const Case& c : cases) {
        vcl::TBitmap b;
        Filled24(b, 1, 1, c.pixel);
        PlaneHolder plane(LuminancePlane(&b, vcl::Rect(0, 0, 1, 1)), 1);
        EXPECT_EQ(plane[0][0], c.expected) << c.pixel[0] << "," << c.pixel[1] << "," << c.pixel[2];
    }
}

TEST(LuminancePlane, ReadsTheRectangleOfAThirtyTwoBitBitmap) {
    vcl::TBitmap b;
    Filled32(b, 3, 2, {0, 0, 0, 255});
    Put32(b, 2, 1, {255, 255, 255, 0});
    PlaneHolder plane(LuminancePlane(&b, vcl::Rect(1, 1, 3, 2)), 1);
    EXPECT_EQ(plane[0][0], 0);
    EXPECT_EQ(plane[0][1], 255);
    EXPECT_EQ(b.GetPixelFormat(), vcl::pf32bit);
}

TEST(ApplyAlphaPlane, CapsValuesAndClearsFullyTransparentPixels) {
    vcl::TBitmap b;
    Filled32(b, 3, 1, {10, 20, 30, 40});
    PlaneHolder plane(1, 3);
    plane[0][0] = 300;
    plane[0][1] = 0;
    plane[0][2] = 128;
    ApplyAlphaPlane(&b, vcl::Rect(0, 0, 3, 1), plane.Get());
    EXPECT_EQ(At32(b, 0, 0), (Bgra{10, 20, 30, 255}));
    EXPECT_EQ(plane[0][0], 255);
    EXPECT_EQ(At32(b, 1, 0), (Bgra{0, 0, 0, 0}));
    EXPECT_EQ(At32(b, 2, 0), (Bgra{10, 20, 30, 128}));
}
