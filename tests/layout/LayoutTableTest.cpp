// The table the program is compiled with against the pictures it loads: every picture has
// the size the table gives it, lies where the table puts it inside its window, and the
// backgrounds are keyed with the table's colour. Read from the headers of the rendered
// files in the source tree.

#include "layout/Layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A file that can't be opened gives an empty vector, not an error, because the stream iterator
// then equals the end iterator at once. The callers' size checks turn that into a test failure.
// Binary mode keeps Windows from translating line ends inside the picture data.
std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// PNG stores its numbers with the high byte first: 00 00 01 2C is 300. The caller has to make sure
// that at + 3 lies inside the data, since nothing is checked here.
std::uint32_t BigEndian32(const std::vector<unsigned char>& data, std::size_t at) {
    // Each byte is widened to 32 unsigned bits before the shift; as a plain int, a byte of 0x80 or
    // more would be shifted into the sign bit.
    return (std::uint32_t{data[at]} << 24) | (std::uint32_t{data[at + 1]} << 16) |
           (std::uint32_t{data[at + 2]} << 8) | data[at + 3];
}

// The result is signed because a bitmap's height may be negative, which marks rows stored from the
// top down.
std::int32_t LittleEndian32(const std::vector<unsigned char>& data, std::size_t at) {
    return static_cast<std::int32_t>(std::uint32_t{data[at]} | (std::uint32_t{data[at + 1]} << 8) |
                                     (std::uint32_t{data[at + 2]} << 16) |
                                     (std::uint32_t{data[at + 3]} << 24));
}

::testing::AssertionResult SizeIs(const std::string& name, int width, int height,
                                  layout::Size expected) {
    // Returning an AssertionResult instead of a bool lets EXPECT_TRUE print both sizes, so a
    // failure names the picture and the numbers that disagree.
    if (width == expected.width && height == expected.height)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << name << " is " << width << " x " << height << ", the table says " << expected.width
           << " x " << expected.height;
}

// Reads only the fixed start of the file: 8 signature bytes, 4 of chunk length and 4 of chunk type
// put the width at byte 16 and the height at byte 20, hence the minimum of 24 bytes. The pixels
// are never decoded.
layout::Size PngSize(const std::string& name) {
    const std::vector<unsigned char> data =
        ReadFile(std::string(KV_SOURCE_DIR) + "/resource/" + name);
    if (data.size() < 24 || data[1] != 'P' || data[2] != 'N' || data[3] != 'G') {
        ADD_FAILURE() << name << " is missing or not a PNG file";
        // The test goes on with an empty size. Fits could accept 0 x 0, so it is the failure added
        // above that reliably reports a missing picture.
        return {0, 0};
    }
    return {static_cast<int>(BigEndian32(data, 16)), static_cast<int>(BigEndian32(data, 20))};
}

struct Bitmap {
    // The height is stored without its sign, whichever way the rows run.
    layout::Size size;
    layout::Colour bottomLeft;
};

// An uncompressed 24-bit bitmap: its size and the colour of its bottom-left pixel.
Bitmap ReadBitmap(const std::string& name) {
    const std::vector<unsigned char> data =
        ReadFile(std::string(KV_SOURCE_DIR) + "/app/res/" + name);
    // 54 bytes are the 14-byte file header plus the 40-byte info header. Testing the size first
    // keeps the header reads below inside the data.
    if (data.size() < 54 || data[0] != 'B' || data[1] != 'M') {
        ADD_FAILURE() << name << " is missing or not a bitmap";
        return {};
    }
    const int width = LittleEndian32(data, 18);
    const int height = LittleEndian32(data, 22);
    // Bitmap rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes, and (15 + 3) / 4 *
    // 4 gives 16.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    // Rows are stored from the bottom unless the height is negative.
    const std::size_t bottomRow = height > 0 ? 0 : static_cast<std::size_t>(-height) - 1;
    // Byte 10 of the header holds the offset of the pixel data. With a height of -10 the bottom
    // row is row 9, so nine whole rows are skipped; with a positive height none are.
    const std::size_t at =
        static_cast<std::size_t>(LittleEndian32(data, 10)) + bottomRow * rowBytes;
    if (at + 3 > data.size()) {
        ADD_FAILURE() << name << " ends before its pixels";
        return {};
    }
    // The file keeps a pixel as blue, green, red, so the three bytes are handed over in reverse.
    return {{width, height < 0 ? -height : height}, {data[at + 2], data[at + 1], data[at]}};
}

// Argument-dependent lookup from inside gtest would not find an operator in this unnamed
// namespace, so the tests write the comparison out in EXPECT_TRUE instead of using EXPECT_EQ.
bool operator==(layout::Colour a, layout::Colour b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// The padding is added once to each dimension, so the constant stands for both sides together, not
// for one edge.
layout::Size WithShadow(layout::Size owner) {
    return {owner.width + layout::kShadowPadding, owner.height + layout::kShadowPadding};
}

// Touching the far edge counts as fitting: in a window 100 wide, a picture 10 wide fits at x = 90
// but not at x = 91.
bool Fits(layout::Point at, layout::Size picture, layout::Size window) {
    return at.x >= 0 && at.y >= 0 && at.x + picture.width <= window.width &&
           at.y + picture.height <= window.height;
}

} // namespace

TEST(LayoutTable, MainWindowPicturesHaveTheTablesSizesAndPlaces) {
    struct Case {
        const char* name;
        const layout::MainLayout& table;
        const char* background;
    } cases[] = {
        {"large", layout::kLarge, "background_large.bmp"},
        {"medium", layout::kMedium, "background_medium.bmp"},
        {"small", layout::kSmall, "background_small.bmp"},
    };
    // Either bar picture may stand in the last place of the row, so the wider one decides how much
    // room is needed.
    const int widestBar = std::max(layout::kBar01.width, layout::kBar02.width);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const layout::Size window{c.table.width, layout::kMainHeight};
        const Bitmap background = ReadBitmap(c.background);
        EXPECT_TRUE(SizeIs(c.background, background.size.width, background.size.height, window));
        // One corner pixel stands for the keyed area; the rest of the background is not examined.
        EXPECT_TRUE(background.bottomLeft == layout::kKeyColour) << "not keyed out";
        const layout::Size shadow = PngSize(c.table.shadowFile);
        EXPECT_TRUE(SizeIs(c.table.shadowFile, shadow.width, shadow.height, WithShadow(window)));

        // The big figure runs from its corner to the phase picture.
        const layout::Size figure = PngSize(c.table.bigFigureFile);
        // Requiring this exact width makes the figure end where the phase picture begins, without
        // gap or overlap. Moving phasePictureLeft in the table therefore calls for a new figure
        // picture as well.
        EXPECT_TRUE(
            SizeIs(c.table.bigFigureFile, figure.width, figure.height,
                   {c.table.phasePictureLeft - layout::kBigFigureAt.x, layout::kBigFigureHeight}));
        EXPECT_TRUE(Fits(layout::kBigFigureAt, figure, window));
        EXPECT_TRUE(Fits({c.table.phasePictureLeft, layout::kPhasePictureTop}, PngSize("phase.png"),
                         window));
        EXPECT_TRUE(Fits(layout::kTempPictureAt, PngSize("temp_pic.png"), window));

        // The scale lines run past the last bar by the table's pad.
        const int lineWidth =
            c.table.barRowRight + widestBar + layout::kLineEndPad - layout::kAverageLineAt.x;
        const layout::Size average = PngSize(c.table.averageLineFile);
        // Only the width of a line picture is tied to the table; its height matters just for the
        // Fits checks.
        EXPECT_EQ(average.width, lineWidth) << c.table.averageLineFile;
        EXPECT_TRUE(Fits(layout::kAverageLineAt, average, window));
        const layout::Size margin = PngSize(c.table.marginLineFile);
        EXPECT_EQ(margin.width, lineWidth) << c.table.marginLineFile;
        for (const layout::Point corner : layout::kMarginLinesAt)
            EXPECT_TRUE(Fits(corner, margin, window));

        // The close button and the power saving radio button lie inside the window.
        const layout::Size close = PngSize("close_n.png");
        EXPECT_TRUE(Fits({c.table.closeLeft, layout::kCloseTop}, close, window));
        // The radio button is placed from the right edge, so its left position follows the width
        // of each window.
        EXPECT_TRUE(Fits({c.table.width - layout::kPowerSavingRadioFromRight, layout::kRadioTop},
                         PngSize("radio_button_n.png"), window));
        // The last bar and its number stand inside the window.
        EXPECT_TRUE(
            Fits({c.table.barRowRight, layout::kBarTop}, {widestBar, layout::kBarHeight}, window));
    }
}

// Pictures that replace one another in the same place share one table entry, and a cap has the
// width of its bar. A picture redrawn at another size fails here under its file name.
TEST(LayoutTable, BarsButtonsAndTheDialogHaveTheTablesSizes) {
    struct Case {
        const char* file;
        layout::Size size;
    } cases[] = {
        {"color_bar01.png", {layout::kBar01.width, layout::kBarHeight}},
        {"color_bar_top01.png", {layout::kBar01.width, layout::kBarCapHeight}},
        {"color_bar02.png", {layout::kBar02.width, layout::kBarHeight}},
        {"color_bar_top02.png", {layout::kBar02.width, layout::kBarCapHeight}},
        {"close_n.png", {layout::kCloseSize, layout::kCloseSize}},
        {"close_d.png", {layout::kCloseSize, layout::kCloseSize}},
        {"close_o.png", {layout::kCloseSize, layout::kCloseSize}},
        {"close_f.png", {layout::kCloseSize, layout::kCloseSize}},
        {"radio_button_n.png", layout::kRadioSize},
        {"radio_button_o.png", layout::kRadioSize},
        {"radio_button_f.png", layout::kRadioSize},
        {"radio_button_chack_n.png", layout::kRadioSize},
        {"radio_button_chack_o.png", layout::kRadioSize},
        {"radio_button_chack_f.png", layout::kRadioSize},
        {"warning_pic01.png", layout::kDialogPictureSize},
        {"button01_n.png", layout::kOkSize},
        {"button01_d.png", layout::kOkSize},
        {"button01_o.png", layout::kOkSize},
        {"button01_un.png", layout::kOkSize},
        {"pop_01_shadow.png", WithShadow(layout::kDialogSize)},
    };
    for (const Case& c : cases) {
        const layout::Size size = PngSize(c.file);
        EXPECT_TRUE(SizeIs(c.file, size.width, size.height, c.size));
    }

    const Bitmap dialog = ReadBitmap("background_warning.bmp");
    EXPECT_TRUE(SizeIs("background_warning.bmp", dialog.size.width, dialog.size.height,
                       layout::kDialogSize));
    EXPECT_TRUE(dialog.bottomLeft == layout::kKeyColour) << "the dialog is not keyed out";
    // These checks compare table entries with one another; that the files have those sizes is
    // established by the loop and the background check above.
    EXPECT_TRUE(Fits(layout::kDialogPictureAt, layout::kDialogPictureSize, layout::kDialogSize));
    EXPECT_TRUE(Fits(layout::kOkAt, layout::kOkSize, layout::kDialogSize));
    EXPECT_TRUE(Fits(layout::kDialogCloseAt, {layout::kCloseSize, layout::kCloseSize},
                     layout::kDialogSize));
    // The height is passed as 0, so only the message's corner and its width are held to the
    // dialog.
    EXPECT_TRUE(Fits(layout::kMessageAt, {layout::kMessageSize.width, 0}, layout::kDialogSize));
}

TEST(LayoutTable, LevelAnchorsRiseTowardTheFullBar) {
    // Interpolation needs the deviations in order and the levels rising with them, the
    // average at deviation 0, and the full bar beyond the last anchor.
    const auto& anchors = layout::kLevelAnchors;
    for (std::size_t i = 1; i < anchors.size(); ++i) {
        // The comparison is strict because two anchors at the same deviation would leave a span of
        // zero to divide by.
        EXPECT_LT(anchors[i - 1].deviation, anchors[i].deviation) << "anchor " << i;
        EXPECT_LT(anchors[i - 1].level, anchors[i].level) << "anchor " << i;
    }
    EXPECT_TRUE(std::any_of(anchors.begin(), anchors.end(), [](layout::LevelAnchor a) {
        return a.deviation == 0 && a.level == layout::kAverageLevel;
    }));
    EXPECT_LT(anchors.back().deviation, layout::kFullDeviation);
    // The last anchor may already reach the full bar height, so equality is allowed here, unlike
    // for the deviation.
    EXPECT_LE(anchors.back().level, layout::kBarHeight);
}
