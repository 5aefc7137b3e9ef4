#include "gui/graphics/image.h"
#include "support/Pixels.h"

#include <gtest/gtest.h>

#include <random>

using namespace gs;
using namespace testpixels;
using vcl::pf24bit;
using vcl::pf32bit;

namespace {

struct BlendCase {
    const char* name;
    Bgra layer;
    Bgr background;
    int opacity;
    Bgr expected;
};

// The blend's own arithmetic: products and sum in extended precision, then truncation.
const BlendCase kBlendCases[] = {
    {"transparent layer leaves the background", {200, 100, 50, 0}, {17, 33, 99}, 128, {17, 33, 99}},
    {"transparent layer at full opacity", {255, 255, 255, 0}, {17, 33, 99}, 255, {17, 33, 99}},
    {"opaque layer at full opacity", {200, 100, 50, 255}, {17, 33, 99}, 255, {200, 100, 50}},
    {"half white over black is 127", {255, 255, 255, 128}, {0, 0, 0}, 255, {127, 127, 127}},
    {"half colour over black", {200, 100, 50, 128}, {0, 0, 0}, 255, {100, 50, 25}},
    {"opaque layer at opacity 0 is black", {200, 100, 50, 255}, {17, 33, 99}, 0, {0, 0, 0}},
    // Below full opacity the background keeps only 1 - a of itself.
    {"opaque layer at half opacity", {200, 100, 50, 255}, {100, 100, 100}, 128, {100, 50, 25}},
    {"half layer at half opacity", {255, 255, 255, 128}, {200, 200, 200}, 128, {163, 163, 163}},
    // c = o * a in extended precision, then rounded: 21, where a double product gives 20.
    {"weight formed in extended precision", {85, 85, 85, 117}, {8, 8, 8}, 109, {21, 21, 21}},
};

class BlendArithmetic : public testing::TestWithParam<BlendCase> {};

} // namespace

TEST_P(BlendArithmetic, IntoTwentyFourBits) {
    const BlendCase& c = GetParam();
    vcl::TBitmap layer, background;
    Filled32(layer, 1, 1, c.layer);
    Filled24(background, 1, 1, c.background);
    BlendLayer(&background, vcl::Rect(0, 0, 1, 1), &layer, vcl::Point(0, 0), c.opacity);
    EXPECT_EQ(At24(background, 0, 0), c.expected);
}

TEST_P(BlendArithmetic, IntoThirtyTwoBitsKeepingAlpha) {
    const BlendCase& c = GetParam();
    vcl::TBitmap layer, destination;
    Filled32(layer, 1, 1, c.layer);
    Filled32(destination, 1, 1, {c.background[0], c.background[1], c.background[2], 77});
    BlendLayerOver32(&destination, vcl::Rect(0, 0, 1, 1), &layer, vcl::Point(0, 0), c.opacity);
    EXPECT_EQ(At32(destination, 0, 0), (Bgra{c.expected[0], c.expected[1], c.expected[2], 77}));
}

INSTANTIATE_TEST_SUITE_P(Cases, BlendArithmetic, testing::ValuesIn(kBlendCases),
                         [](const testing::TestParamInfo<BlendCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST(BlendLayer, ConvertsAThirtyTwoBitBackgroundFirst) {
    vcl::TBitmap layer, background;
    Filled32(layer, 1, 1, {200, 100, 50, 128});
    Filled32(background, 1, 1, {0, 0, 0, 255});
    BlendWholeLayer(&background, &layer, 255);
    EXPECT_EQ(background.GetPixelFormat(), pf24bit);
    EXPECT_EQ(At24(background, 0, 0), (Bgr{100, 50, 25}));
}

TEST(BlendLayer, UsesTheOriginAndTouchesOnlyTheRectangle) {
    vcl::TBitmap layer, background;
    Filled32(layer, 3, 3, {0, 0, 0, 0});
    Put32(layer, 2, 1, {1, 2, 3, 255});
    Filled24(background, 4, 4, {9, 9, 9});
    BlendLayer(&background, vcl::Rect(1, 1, 2, 2), &layer, vcl::Point(2, 1), 255);
    EXPECT_EQ(At24(background, 1, 1), (Bgr{1, 2, 3}));
    EXPECT_EQ(At24(background, 0, 0), (Bgr{9, 9, 9}));
    EXPECT_EQ(At24(background, 2, 2), (Bgr{9, 9, 9}));
}

TEST(ClipLayerRect, CutsToBackgroundAndLayer) {
    struct Case {
        vcl::TRect rect;
        vcl::TPoint origin;
        int layerSize;
        vcl::TRect expectedRect;
        vcl::TPoint expectedOrigin;
    } cases[] = {
        {{-5, 0, 20, 10}, {0, 0}, 20, {0, 0, 15, 10}, {5, 0}},
        {{10, 10, 30, 30}, {-3, -3}, 20, {13, 13, 30, 30}, {0, 0}},
        {{90, 95, 120, 130}, {0, 0}, 50, {90, 95, 100, 100}, {0, 0}},
        {{0, 0, 10, 10}, {30, 0}, 20, {0, 0, 0, 10}, {30, 0}}, // origin past the layer: empty
    };
    vcl::TBitmap background;
    Filled24(background, 100, 100, {0, 0, 0});
    for (const Case& c : cases) {
        vcl::TBitmap layer;
        Filled32(layer, c.layerSize, c.layerSize, {0, 0, 0, 0});
        vcl::TPoint origin = c.origin;
        EXPECT_EQ(ClipLayerRect(&background, c.rect, &layer, origin), c.expectedRect);
        EXPECT_EQ(origin, c.expectedOrigin);
    }
}

TEST(BlendLayerClipped, BlendsOnlyTheVisiblePart) {
    vcl::TBitmap layer, background;
    Filled32(layer, 4, 4, {50, 60, 70, 255});
    Filled24(background, 3, 3, {1, 1, 1});
    BlendLayerClipped(&background, vcl::Rect(-2, -2, 2, 2), &layer, vcl::Point(0, 0), 255);
    EXPECT_EQ(At24(background, 1, 1), (Bgr{50, 60, 70}));
    EXPECT_EQ(At24(background, 2, 2), (Bgr{1, 1, 1}));
    BlendLayerClipped(&background, vcl::Rect(5, 5, 9, 9), &layer, vcl::Point(0, 0), 255);
}

TEST(OverlayOpaquePixels, CopiesEveryPixelWithAlphaAboveZeroUnblended) {
    vcl::TBitmap layer, background;
    Filled32(layer, 2, 1, {0, 0, 0, 0});
    Put32(layer, 0, 0, {1, 2, 3, 1});
    Filled32(background, 2, 1, {9, 9, 9, 9});
    OverlayOpaquePixels(&background, vcl::Rect(0, 0, 2, 1), &layer, vcl::Point(0, 0));
    EXPECT_EQ(At32(background, 0, 0), (Bgra{1, 2, 3, 1}));
    EXPECT_EQ(At32(background, 1, 0), (Bgra{9, 9, 9, 9}));
}

TEST(FillAlpha, SetsAlphaAndKeepsColours) {
    vcl::TBitmap b;
    Filled32(b, 2, 2, {1, 2, 3, 4});
    FillAlpha(&b, 200);
    EXPECT_EQ(At32(b, 1, 1), (Bgra{1, 2, 3, 200}));
}

// Every layer alpha, many colours, several opacities: the blend must give exactly what the
// formula gives when written out pixel by pixel, so no shortcut may change a single byte.
TEST(BlendLayer, MatchesTheFormulaWrittenOutOnSeededPixels) {
    constexpr long double kOneOver255 = 1.0L / 255.0L;
    std::mt19937 random(20261215);
    // 109 and 218 meet the alphas (117, 234) for which an extended-precision weight differs
    // from a double product.
    for (int opacity : {0, 1, 109, 128, 200, 218, 254, 255}) {
        vcl::TBitmap layer, background;
        Filled32(layer, 256, 8, {0, 0, 0, 0});
        Filled24(background, 256, 8, {0, 0, 0});
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 256; ++x) {
                Put32(layer, x, y,
                      {static_cast<int>(random() % 256), static_cast<int>(random() % 256),
                       static_cast<int>(random() % 256), x});
                for (int c = 0; c < 3; ++c)
                    background.ScanLine(y)[3 * x + c] = static_cast<unsigned char>(random());
            }
        vcl::TBitmap expected;
        expected.Assign(&background);
        const double o = static_cast<double>(opacity * kOneOver255);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 256; ++x) {
                const Bgra s = At32(layer, x, y);
                const double a = static_cast<double>(s[3] * kOneOver255);
                const double c = static_cast<double>(static_cast<long double>(o) * a);
                const double k = 1.0 - a;
                unsigned char* d = expected.ScanLine(y) + 3 * x;
                for (int ch = 0; ch < 3; ++ch)
                    d[ch] = static_cast<unsigned char>(static_cast<long double>(s[ch]) * c +
                                                       static_cast<long double>(d[ch]) * k);
            }
        BlendWholeLayer(&background, &layer, opacity);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 256; ++x)
                ASSERT_EQ(At24(background, x, y), At24(expected, x, y))
                    << "opacity " << opacity << " at " << x << "," << y;
    }
}
