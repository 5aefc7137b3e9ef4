// The bar's level table and the composition of its picture, on a 184-row bar with a
// 10-row cap, pixel by pixel.

#include "app/monitor/BarPicture.h"
#include "app/monitor/BarLevel.h"
#include "app/monitor/PhaseBar.h"
#include "gui/graphics/image.h"
#include "support/Pixels.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

using namespace testpixels;

namespace {

constexpr int kBarWidth = 3;
constexpr int kBarHeight = 184;
constexpr int kCapHeight = 10;

// Every bar pixel tells its row and column; the middle column is half transparent, as
// the edges of the real pictures are.
Bgra BarPixel(int x, int y) {
    return {y, 10 + x, 200, x == 1 ? 90 : 255};
}

// An opaque cap but for one transparent and one half transparent pixel per row.
Bgra CapPixel(int x, int y) {
    return {100 + y, 50 + x, 7, x == 2 ? 0 : y == 4 ? 128 : 255};
}

std::unique_ptr<vcl::TBitmap> Picture(int width, int height, Bgra (*pixel)(int, int)) {
    auto b = std::make_unique<vcl::TBitmap>();
    Filled32(*b, width, height, {0, 0, 0, 0});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            Put32(*b, x, y, pixel(x, y));
    return b;
}

BarPicture MakeBarPicture(int barHeight = kBarHeight, int capHeight = kCapHeight) {
    return BarPicture(Picture(kBarWidth, barHeight, BarPixel),
                      Picture(kBarWidth, capHeight, CapPixel));
}

// One layer pixel over one destination pixel with the program's 32-bit blend: the
// destination keeps its alpha.
Bgra Over(Bgra layer, Bgra under) {
    vcl::TBitmap d;
    Filled32(d, 1, 1, under);
    vcl::TBitmap l;
    Filled32(l, 1, 1, layer);
    gs::BlendLayerOver32(&d, vcl::Rect(0, 0, 1, 1), &l, vcl::Point(0, 0), 255);
    return At32(d, 0, 0);
}

Bgra Dimmed(Bgra p) {
    return Over({0, 0, 0, 180}, p);
}

// What the picture must hold at a level: rows above it transparent, then the cap (when
// drawn) over the bar, which an off bar shows darkened.
void ExpectBar(const vcl::TBitmap& picture, int level, bool capDrawn, bool dimmed,
               const std::string& what) {
    ASSERT_EQ(picture.GetWidth(), kBarWidth) << what;
    ASSERT_EQ(picture.GetHeight(), kBarHeight) << what;
    ASSERT_EQ(picture.GetPixelFormat(), vcl::pf32bit) << what;
    const int cut = kBarHeight - level;
    int wrong = 0;
    for (int y = 0; y < kBarHeight && wrong < 5; ++y) {
        for (int x = 0; x < kBarWidth; ++x) {
            Bgra expected{0, 0, 0, 0};
            if (y >= cut) {
                expected = dimmed ? Dimmed(BarPixel(x, y)) : BarPixel(x, y);
                if (capDrawn && y < cut + kCapHeight)
                    expected = Over(CapPixel(x, y - cut), expected);
            }
            if (At32(picture, x, y) != expected) {
                ADD_FAILURE() << what << ": pixel " << x << "," << y;
                ++wrong;
            }
        }
    }
}

} // namespace

TEST(LevelFor, FollowsTheScale) {
    struct Case {
        std::int32_t value;
        bool active;
        int height;
        int level;
    } cases[] = {
        {0, true, 184, 97},
        {1, true, 184, 110},
        {2, true, 184, 124},
        {3, true, 184, 125},
        {12, true, 184, 134},
        {13, true, 184, 136},
        {30, true, 184, 158},
        {49, true, 184, 183},
        {50, true, 184, 184},
        {51, true, 184, 184},
        {INT_MAX, true, 184, 184},
        {-1, true, 184, 82},
        {-2, true, 184, 67},
        {-3, true, 184, 66},
        {-12, true, 184, 57},
        {-13, true, 184, 55},
        {-30, true, 184, 30},
        {-50, true, 184, 0},
        {-51, true, 184, 0},
        {INT_MIN, true, 184, 0},
        {40, false, 184, 97},
        {-40, false, 184, 97},
        {0, false, 184, 97},
        // The stretched part follows the picture's height; below 134 rows it overshoots
        // the picture, which the composition clamps.
        {13, true, 300, 139},
        {30, true, 300, 213},
        {13, true, 100, 133},
        {50, true, 100, 100},
        {13, true, 134, 134},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelFor(c.value, c.active, c.height), c.level)
            << c.value << (c.active ? " on" : " off") << " over " << c.height << " rows";
}

namespace {

// The scale written out segment by segment, as the anchors of the layout must reproduce it.
int LevelBySegments(std::int32_t value, bool active, int barHeight) {
    if (!active)
        return 97;
    if (value < -50)
        return 0;
    if (value <= -13)
        return (value + 50) * 57 / 38;
    if (value <= -3)
        return value + 69;
    switch (value) {
    case -2:
        return 67;
    case -1:
        return 82;
    case 0:
        return 97;
    case 1:
        return 110;
    case 2:
        return 124;
    default:
        break;
    }
    if (value <= 12)
        return value + 122;
    if (value <= 50)
        return barHeight + (value - 50) * (barHeight - 134) / 38;
    return barHeight;
}

} // namespace

TEST(LevelFor, AnchorsGiveTheScaleSegmentBySegment) {
    // Heights below, at and above the last anchor's level, and the shipped one.
    for (const int height : {10, 100, 133, 134, 135, 184, 300}) {
        for (std::int32_t value = -128; value <= 127; ++value) {
            for (const bool active : {true, false}) {
                ASSERT_EQ(LevelFor(value, active, height), LevelBySegments(value, active, height))
                    << value << (active ? " on" : " off") << " over " << height << " rows";
            }
        }
    }
}

TEST(BarPicture, FillsToTheLevelWithTheCapOnTop) {
    const BarPicture bar = MakeBarPicture();
    struct Case {
        std::int32_t value;
        int level;
        bool capDrawn;
    } cases[] = {
        {0, 97, true},       // rows 0-86 transparent, cap at 87-96
        {13, 136, true},     //
        {30, 158, true},     //
        {50, 184, true},     // nothing transparent, cap at 0-9
        {51, 184, true},     //
        {-30, 30, true},     //
        {-13, 55, true},     //
        {-50, 10, false},    // raised to the cap's height: rows 0-173 transparent, no cap
        {INT_MIN, 10, false} //
    };
    for (const Case& c : cases) {
        vcl::TBitmap picture;
        bar.Render(LevelFor(c.value, true, kBarHeight), true, picture);
        ExpectBar(picture, c.level, c.capDrawn, false, "value " + std::to_string(c.value));
    }
}

TEST(BarPicture, OffBarIsDarkenedAtTheAverageUnderABrightCap) {
    const BarPicture bar = MakeBarPicture();
    vcl::TBitmap picture;
    bar.Render(LevelFor(40, false, kBarHeight), false, picture);
    ExpectBar(picture, 97, true, true, "off at 40");
    // The cap is drawn after the darkening: its opaque pixels are exactly its own.
    EXPECT_EQ(At32(picture, 0, 87), (Bgra{100, 50, 7, 255}));
    EXPECT_EQ(At32(picture, 0, 150), Dimmed(BarPixel(0, 150)));
    EXPECT_LT(At32(picture, 0, 150)[2], BarPixel(0, 150)[2]) << "darker";
    EXPECT_EQ(At32(picture, 1, 150)[3], 90) << "darkening keeps the bar's alpha";
}

TEST(BarPicture, PicturesOfUnexpectedSizesStayInsideTheBar) {
    struct Case {
        const char* name;
        int barWidth, barHeight, capWidth, capHeight;
        int level;
        int transparentRows; // from the top
        int capTop;          // -1: no cap
    } cases[] = {
        {"bar lower than the level", 3, 60, 3, 10, 97, 0, 0},
        {"bar lower than the stretched scale", 3, 100, 3, 10, LevelFor(13, true, 100), 0, 0},
        {"cap taller than the bar", 3, 8, 3, 10, 97, 0, -1},
        {"cap as tall as the bar", 3, 10, 3, 10, 97, 0, -1},
        {"cap wider than the bar", 3, 184, 7, 10, 97, 87, 87},
        {"empty cap", 3, 184, 0, 0, 97, 87, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BarPicture bar(Picture(c.barWidth, c.barHeight, BarPixel),
                       Picture(c.capWidth, c.capHeight, CapPixel));
        vcl::TBitmap picture;
        bar.Render(c.level, true, picture);
        ASSERT_EQ(picture.GetWidth(), c.barWidth);
        ASSERT_EQ(picture.GetHeight(), c.barHeight);
        for (int y = 0; y < c.barHeight; ++y) {
            for (int x = 0; x < c.barWidth; ++x) {
                Bgra expected = BarPixel(x, y);
                if (y < c.transparentRows)
                    expected = {0, 0, 0, 0};
                else if (c.capTop >= 0 && y < c.capTop + c.capHeight)
                    expected = Over(CapPixel(x, y - c.capTop), expected);
                EXPECT_EQ(At32(picture, x, y), expected) << x << "," << y;
            }
        }
    }
}

TEST(BarPicture, EmptyBarPictureGivesAnEmptyPicture) {
    BarPicture bar(std::make_unique<vcl::TBitmap>(), Picture(kBarWidth, kCapHeight, CapPixel));
    for (bool active : {true, false}) {
        vcl::TBitmap picture;
        Filled32(picture, 2, 2, {1, 2, 3, 4});
        bar.Render(LevelFor(0, active, bar.GetHeight()), active, picture);
        EXPECT_TRUE(picture.Empty());
    }
}

TEST(BarPicture, PicturesFollowThePhasesPerGroup) {
    struct Case {
        int phasesPerGroup;
        const char* bar;
        const char* cap;
    } cases[] = {
        {0, "color_bar02.png", "color_bar_top02.png"},
        {2, "color_bar02.png", "color_bar_top02.png"},
        {4, "color_bar01.png", "color_bar_top01.png"},
        {30, "color_bar01.png", "color_bar_top01.png"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(BarPictureFile(c.phasesPerGroup), c.bar) << c.phasesPerGroup;
        EXPECT_STREQ(CapPictureFile(c.phasesPerGroup), c.cap) << c.phasesPerGroup;
    }
}

namespace {

// Counts the pictures a bar hands out and keeps the last one.
struct PictureLog {
    int count = 0;
    vcl::TBitmap last;
    void Take(const vcl::TBitmap& picture) {
        ++count;
        last.Assign(&picture);
    }
};

} // namespace

TEST(PhaseBar, RedrawsOnlyWhatChanges) {
    PhaseBar bar(Picture(kBarWidth, kBarHeight, BarPixel),
                 Picture(kBarWidth, kCapHeight, CapPixel));
    PictureLog log;
    bar.SetOnPicture(TBarPictureEvent(&log, &PictureLog::Take));
    EXPECT_EQ(bar.GetValue(), 0);
    EXPECT_TRUE(bar.GetActive());

    struct Step {
        const char* what;
        bool setValue; // else SetActive
        std::int32_t value;
        bool active;
        int pictures; // handed out so far
    } steps[] = {
        {"the starting value", true, 0, true, 0},
        {"the starting state", false, 0, true, 0},
        {"value 5", true, 5, true, 1},
        {"value 5 again", true, 5, true, 1},
        {"off", false, 5, false, 2},
        {"off again", false, 5, false, 2},
        {"a new value while off", true, -7, false, 3},
        {"on", false, -7, true, 4},
    };
    for (const Step& s : steps) {
        if (s.setValue)
            bar.SetValue(s.value);
        else
            bar.SetActive(s.active);
        EXPECT_EQ(log.count, s.pictures) << s.what;
        EXPECT_EQ(bar.GetValue(), s.value) << s.what;
        EXPECT_EQ(bar.GetActive(), s.active) << s.what;
    }
    ExpectBar(log.last, LevelFor(-7, true, kBarHeight), true, false, "the last picture");

    bar.Redraw();
    EXPECT_EQ(log.count, 5) << "Redraw always hands out a picture";
}

TEST(LevelFor, AtADisplayScaleABarStandsThatManyTimesAsHigh) {
    // At every scale the 96-DPI level times s, rounded; the picture's own height stands
    // for its 96-DPI height, so the ends of the scale are the picture's ends.
    const std::int32_t deviations[] = {-60, -50, -30, -13, -12, -2, -1, 0,
                                       1,   2,   5,   12,  13,  30, 50, 60};
    for (int percent : vcl::TDisplayScale::kPercents) {
        const vcl::TDisplayScale scale = vcl::TDisplayScale::ForPercent(percent);
        const int height = scale.Scale(184);
        for (std::int32_t d : deviations) {
            EXPECT_EQ(LevelFor(d, true, height, scale), scale.Scale(LevelFor(d, true, 184)))
                << d << " at " << percent << " %";
        }
        EXPECT_EQ(LevelFor(40, false, height, scale), scale.Scale(kAverageLevel)) << percent;
        EXPECT_EQ(LevelFor(50, true, height, scale), height) << percent;
    }
    const vcl::TDisplayScale doubled = vcl::TDisplayScale::ForPercent(200);
    EXPECT_EQ(LevelFor(2, true, 368, doubled), 248);  // 124 x 2
    EXPECT_EQ(LevelFor(-1, true, 368, doubled), 164); // 82 x 2
    EXPECT_EQ(LevelFor(1, true, 276, vcl::TDisplayScale::ForPercent(150)), 165);
    // 100 %: the table itself.
    EXPECT_EQ(LevelFor(30, true, 184, vcl::TDisplayScale()), LevelFor(30, true, 184));
}
