#include "rtl/Assert.h"
#include "gui/Painter/OuterGlowFilterFactory.h"
#include "gui/graphics/image.h"
#include "rtl/MessageBox.h"
#include "support/Pixels.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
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

TEST(AssertDeathTest, GlowFilterRadiiMustBeEqual) {
    gs::OuterGlowFilterFactory factory;
    EXPECT_EXIT(factory.CreateFilter(2, 3), testing::ExitedWithCode(3),
                HasSubstr("Assertion failed: r == c, file src\\gui\\Painter\\TextPainter, line "));
}
