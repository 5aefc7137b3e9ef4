#include "gui/widget/PremultiplyAlpha.h"
#include "support/Pixels.h"

#include <gtest/gtest.h>

using namespace testpixels;

TEST(PremultiplyAlpha, ScalesColoursByAlphaTruncating) {
    vcl::TBitmap b;
    Filled32(b, 3, 1, {0, 0, 0, 0});
    Put32(b, 0, 0, {200, 100, 7, 128});
    Put32(b, 1, 0, {200, 100, 7, 255});
    Put32(b, 2, 0, {200, 100, 7, 0});
    gs::PremultiplyAlpha(&b);
    EXPECT_EQ(At32(b, 0, 0), (Bgra{100, 50, 3, 128}));
    EXPECT_EQ(At32(b, 1, 0), (Bgra{200, 100, 7, 255}));
    EXPECT_EQ(At32(b, 2, 0), (Bgra{0, 0, 0, 0}));
    // A second run darkens again: pictures are premultiplied exactly once.
    gs::PremultiplyAlpha(&b);
    EXPECT_EQ(At32(b, 0, 0), (Bgra{50, 25, 1, 128}));
}

TEST(PremultiplyAlpha, LeavesTwentyFourBitBitmapsAlone) {
    vcl::TBitmap b;
    Filled24(b, 1, 1, {200, 100, 7});
    gs::PremultiplyAlpha(&b);
    EXPECT_EQ(At24(b, 0, 0), (Bgr{200, 100, 7}));
}
