#include "rtl/Assert.h"
#include "gui/Painter/OuterGlowFilterFactory.h"
#include "gui/graphics/image.h"
#include "rtl/MessageBox.h"
#include "support/Pixels.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

using testing::AllOf;
using testing::HasSubstr;

namespace {

// The box text goes to standard error in a death test's child, as it would without any
// test handler, so the report is checked as a user or a log would see it.
void UseTheProgramsOwnBoxRoute() {
#ifdef _WIN32
    _putenv("KVELTA_MESSAGE_BOXES=stderr");
#endif
    rtl::SetMessageBoxHandler({});
}

constexpr int kFailingLine = __LINE__ + 3;
void FailOnAKnownLine() {
    UseTheProgramsOwnBoxRoute();
    KV_ASSERT(1 + 1 == 3, "1 + 1 == 3", "src\\gui\\widget\\TShapedForm");
}

} // namespace

TEST(AssertDeathTest, ReportsExpressionPathAndRealLineThenEndsWithCodeThree) {
    const std::string report =
        "Assertion failed: 1 + 1 == 3, file src\\gui\\widget\\TShapedForm, line " +
        std::to_string(kFailingLine) + "\n";
    EXPECT_EXIT(FailOnAKnownLine(), testing::ExitedWithCode(3),
                AllOf(HasSubstr(report), HasSubstr("Abnormal program termination")));
}

TEST(AssertDeathTest, BlendingALayerThatIsNotThirtyTwoBits) {
    vcl::TBitmap layer, background;
    testpixels::Filled24(layer, 1, 1, {0, 0, 0});
    testpixels::Filled24(background, 1, 1, {0, 0, 0});
    EXPECT_EXIT(gs::BlendWholeLayer(&background, &layer, 255), testing::ExitedWithCode(3),
                HasSubstr("Assertion failed: src->PixelFormat == pf32bit, file "
                          "src\\gui\\graphics\\image, line "));
    EXPECT_EXIT(gs::FillAlpha(&background, 0), testing::ExitedWithCode(3),
                HasSubstr("Assertion failed: bitmap->PixelFormat == pf32bit, file control, line "));
}

// The functions that do not clip check their limits: a rectangle outside the target, or a
// region outside the layer, ends with the report instead of touching memory past a row.
TEST(AssertDeathTest, RectanglesOutsideTheTargetOrTheLayer) {
    vcl::TBitmap wide, row24, row32;
    testpixels::Filled32(wide, 8, 1, {1, 2, 3, 255});
    testpixels::Filled24(row24, 4, 1, {0, 0, 0});
    testpixels::Filled32(row32, 4, 1, {0, 0, 0, 255});
    constexpr char kTarget[] =
        "Assertion failed: rect lies inside the target, file src\\gui\\graphics\\image, line ";
    constexpr char kLayer[] = "Assertion failed: the layer region lies inside the layer, file "
                              "src\\gui\\graphics\\image, line ";
    const vcl::TPoint origin{0, 0};
    const struct {
        const char* what;
        std::function<void()> call;
        const char* report;
    } cases[] = {
        {"an 8-pixel layer into a 4-pixel row",
         [&] { gs::BlendLayer(&row24, vcl::Rect(0, 0, 8, 1), &wide, origin, 255); }, kTarget},
        {"the whole of a smaller layer", [&] { gs::BlendWholeLayer(&wide, &row32, 255); }, kLayer},
        {"left of the target",
         [&] { gs::BlendLayerOver32(&row32, vcl::Rect(-1, 0, 2, 1), &wide, origin, 255); },
         kTarget},
        {"below the target",
         [&] { gs::BlendLayerOver32(&row32, vcl::Rect(0, 1, 2, 2), &wide, origin, 255); }, kTarget},
        {"an origin past the layer's end",
         [&] {
             gs::BlendLayerOver32(&row32, vcl::Rect(0, 0, 4, 1), &wide, {6, 0}, 255);
         },
         kLayer},
        {"a negative origin",
         [&] {
             gs::OverlayOpaquePixels(&row32, vcl::Rect(0, 0, 2, 1), &wide, {-1, 0});
         },
         kLayer},
        {"an alpha plane past the row",
         [&] {
             gs::PlaneHolder plane(1, 8);
             gs::ApplyAlphaPlane(&row32, vcl::Rect(0, 0, 8, 1), plane.Get());
         },
         kTarget},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(c.call(), testing::ExitedWithCode(3), HasSubstr(c.report));
    }

    // Inside the limits, and an empty rectangle anywhere, nothing is reported.
    gs::BlendLayer(&row24, vcl::Rect(0, 0, 4, 1), &wide, {4, 0}, 255);
    gs::BlendLayerOver32(&row32, vcl::Rect(10, 10, 12, 10), &wide, {50, 0}, 255);
    gs::BlendLayerClipped(&row24, vcl::Rect(-2, 0, 8, 1), &wide, origin, 255);
}

TEST(AssertDeathTest, GlowFilterRadiiMustBeEqual) {
    gs::OuterGlowFilterFactory factory;
    EXPECT_EXIT(factory.CreateFilter(2, 3), testing::ExitedWithCode(3),
                HasSubstr("Assertion failed: r == c, file src\\gui\\Painter\\TextPainter, line "));
}
