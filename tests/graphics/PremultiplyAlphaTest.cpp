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

TEST(PremultiplyAlpha, EveryColourByteAtEveryAlphaIsTheTruncatedProduct) {
    vcl::TBitmap b;
    Filled32(b, 256, 256, {0, 0, 0, 0});
    for (int alpha = 0; alpha < 256; ++alpha)
        for (int value = 0; value < 256; ++value)
            // Column 0 is black; the others mix high and low bytes.
            Put32(b, value, alpha, {value, value == 0 ? 0 : 255 - value, value & 1, alpha});
    gs::PremultiplyAlpha(&b);
    for (int alpha = 0; alpha < 256; ++alpha)
        for (int value = 0; value < 256; ++value) {
            const auto scaled = [&](int v) { return v * alpha / 255; };
            ASSERT_EQ(At32(b, value, alpha),
                      (Bgra{scaled(value), scaled(value == 0 ? 0 : 255 - value), scaled(value & 1),
                            alpha}))
                << "value " << value << ", alpha " << alpha;
        }
}

TEST(PremultiplyAlpha, LeavesTwentyFourBitBitmapsAlone) {
    vcl::TBitmap b;
    Filled24(b, 1, 1, {200, 100, 7});
    gs::PremultiplyAlpha(&b);
    EXPECT_EQ(At24(b, 0, 0), (Bgr{200, 100, 7}));
}
