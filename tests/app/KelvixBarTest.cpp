// KelvixBar on a real form under Wine: the shipped pictures loaded through pngio.dll, the
// image and its number placed and moved together, the composed picture painted over the
// form, and a repaint only when something changed.

#include "app/monitor/KelvixBar.h"

#include "app/monitor/BarLevel.h"
#include "app/monitor/BarPicture.h"
#include "app/monitor/PngReader.h"
#include "controls/ControlTesting.h"
#include "gui/graphics/image.h"
#include "support/Pixels.h"
#include "support/ProgramPictures.h"
#include "vcl/win/Application.h"
#include "vcl/win/HintWindow.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace controltest;
using namespace testpixels;

namespace {

constexpr vcl::TColor kParent = Rgb(30, 20, 10);
constexpr Bgr kParentPixel = {10, 20, 30};

class BarForm : public TestForm {
public:
    BarForm() : TestForm(kParent) { SetBounds(0, 0, 80, 290); }
};

std::unique_ptr<vcl::TBitmap> Load(const char* file) {
    auto picture = std::make_unique<vcl::TBitmap>();
    testsupport::ProgramPictures().Load(file, *picture);
    return picture;
}

// The pictures of a board's bars, as the program loads them.
std::shared_ptr<const BarPicture> BarPictures(int phasesPerGroup) {
    return LoadBarPicture(testsupport::ProgramPictures(), phasesPerGroup);
}

// The picture a bar of these phases per group shows at a level, made from the shipped
// files on its own.
std::unique_ptr<vcl::TBitmap> Expected(int phasesPerGroup, int level, bool active) {
    const BarPicture pictures(Load(BarPictureFile(phasesPerGroup)),
                              Load(CapPictureFile(phasesPerGroup)));
    auto picture = std::make_unique<vcl::TBitmap>();
    pictures.Render(level, active, *picture);
    return picture;
}

bool SamePixels(const vcl::TBitmap& a, const vcl::TBitmap& b) {
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight() ||
        a.GetPixelFormat() != b.GetPixelFormat())
        return false;
    for (int y = 0; y < a.GetHeight(); ++y)
        if (std::memcmp(a.ScanLine(y), b.ScanLine(y), 4 * a.GetWidth()) != 0)
            return false;
    return true;
}

int CountOpaqueRows(const vcl::TBitmap& picture) {
    int rows = 0;
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x < picture.GetWidth(); ++x)
            if (picture.ScanLine(y)[4 * x + 3] != 0) {
                ++rows;
                break;
            }
    return rows;
}

} // namespace

TEST(KelvixBar, PlacesTheImageAndItsNumberAndMovesThemTogether) {
    struct Case {
        int number;
        int phasesPerGroup;
        const char* caption;
        int width; // of the shipped bar picture
    } cases[] = {
        {1, 2, "01", 21},
        {7, 4, "07", 20},
        {24, 6, "24", 20},
        {100, 2, "100", 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        BarForm form;
        form.GetFont()->SetHeight(-13);
        KelvixBar bar(&form, c.number, BarPictures(c.phasesPerGroup));
        gs::GsImage* image = bar.GetImage();
        vcl::TLabel* label = bar.GetLabel();
        ASSERT_NE(image, nullptr);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(image->GetOwner(), &form);
        EXPECT_EQ(image->GetParent(), &form);
        EXPECT_EQ(label->GetOwner(), &form);
        EXPECT_EQ(label->GetParent(), &form);
        EXPECT_EQ(image->GetBoundsRect(), vcl::Bounds(0, 0, c.width, 184));
        EXPECT_TRUE(image->GetAlphaChannel());
        EXPECT_TRUE(image->GetVisible());

        EXPECT_EQ(label->GetCaption(), c.caption);
        EXPECT_EQ(label->GetFont()->GetName(), "Arial");
        EXPECT_EQ(label->GetFont()->GetHeight(), -13) << "the owner's font height";
        EXPECT_EQ(label->GetFont()->GetColor(), (vcl::RGB)(207, 205, 205));
        EXPECT_TRUE(label->GetAutoSize());
        EXPECT_TRUE(label->GetTransparent());
        EXPECT_EQ(label->GetLeft(), 4);
        EXPECT_EQ(label->GetTop(), 194);
        EXPECT_GT(label->GetWidth(), 0) << "sized to its text";

        bar.SetLeft(66);
        bar.SetTop(75);
        EXPECT_EQ(image->GetBoundsRect(), vcl::Bounds(66, 75, c.width, 184));
        EXPECT_EQ(label->GetLeft(), 70);
        EXPECT_EQ(label->GetTop(), 269);
        bar.SetLeft(30);
        bar.SetTop(-5);
        EXPECT_EQ(label->GetLeft(), 34);
        EXPECT_EQ(label->GetTop(), 189);
    }
}

// The pictures come through the picture source handed down, the bar before the cap, and
// each phases per group has its own pair.
TEST(KelvixBar, LoadsItsPicturesThroughThePictureSource) {
    const struct {
        int phasesPerGroup;
        std::vector<std::string> files;
        int width;
    } cases[] = {
        {2, {"color_bar02.png", "color_bar_top02.png"}, 21},
        {4, {"color_bar01.png", "color_bar_top01.png"}, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phasesPerGroup);
        std::vector<std::string> asked;
        const gs::PictureSource program = testsupport::ProgramPictures();
        const gs::PictureSource recording{program.folder,
                                          [&](const std::string& path, vcl::TBitmap& bitmap) {
                                              asked.push_back(path.substr(program.folder.size()));
                                              program.load(path, bitmap);
                                          }};
        const std::shared_ptr<const BarPicture> picture =
            LoadBarPicture(recording, c.phasesPerGroup);
        EXPECT_EQ(asked, c.files);
        EXPECT_EQ(picture->GetWidth(), c.width);
        EXPECT_EQ(picture->GetHeight(), 184);
    }
}

// A board's bars all draw from one decoded copy of their pictures, which goes with the last
// bar that uses it.
TEST(KelvixBar, BarsOfOneBoardShareTheirPictures) {
    BarForm form;
    std::shared_ptr<const BarPicture> picture = BarPictures(2);
    auto first = std::make_unique<KelvixBar>(&form, 1, picture);
    KelvixBar second(&form, 2, picture);
    EXPECT_EQ(&first->GetBarPicture(), picture.get());
    EXPECT_EQ(&second.GetBarPicture(), picture.get());

    const std::weak_ptr<const BarPicture> kept = picture;
    picture.reset();
    first.reset();
    ASSERT_FALSE(kept.expired()) << "kept by the bar still there";
    EXPECT_EQ(second.GetBarPicture().GetHeight(), 184);
}

TEST(KelvixBar, ShowsTheComposedBarOverTheForm) {
    BarForm form;
    KelvixBar bar(&form, 3, BarPictures(2));
    bar.SetLeft(10);
    bar.SetTop(5);
    vcl::TBitmap* shown = bar.GetImage()->GetPicture()->GetBitmap();
    EXPECT_TRUE(SamePixels(*shown, *Expected(2, 97, true))) << "starts at the average";
    EXPECT_EQ(CountOpaqueRows(*shown), 97);

    // The form's painting: the picture blended over the form's colour, nothing else.
    auto rendered = Render(&form);
    vcl::TBitmap expected;
    Filled24(expected, shown->GetWidth(), shown->GetHeight(), kParentPixel);
    gs::BlendWholeLayer(&expected, shown, 255);
    int wrong = 0;
    for (int y = 0; y < shown->GetHeight() && wrong < 5; ++y) {
        for (int x = 0; x < shown->GetWidth(); ++x) {
            if (At24(*rendered, 10 + x, 5 + y) != At24(expected, x, y)) {
                ADD_FAILURE() << "pixel " << x << "," << y;
                ++wrong;
            }
        }
    }
    EXPECT_EQ(At24(*rendered, 10, 5 + 86), kParentPixel) << "above the fill";
    EXPECT_NE(At24(*rendered, 10 + 10, 5 + 150), kParentPixel) << "the fill";
    // The number under the bar.
    const vcl::TRect number = bar.GetLabel()->GetBoundsRect();
    bool drawn = false;
    for (int y = number.Top; y < number.Bottom; ++y)
        for (int x = number.Left; x < number.Right; ++x)
            drawn = drawn || At24(*rendered, x, y) != kParentPixel;
    EXPECT_TRUE(drawn) << "the number is drawn";

    bar.SetValue(40);
    bar.SetActive(false);
    EXPECT_TRUE(SamePixels(*shown, *Expected(2, 97, false))) << "off: darkened at the average";
    bar.SetActive(true);
    EXPECT_TRUE(SamePixels(*shown, *Expected(2, LevelFor(40, true, 184), true)));
    bar.SetValue(-100);
    EXPECT_EQ(CountOpaqueRows(*shown), 10) << "the lowest level is the cap's height";
}

TEST(KelvixBar, RepaintsOnlyWhenTheValueOrTheStateChanges) {
    BarForm form;
    KelvixBar bar(&form, 1, BarPictures(2));
    ShowPainted(&form);
    EXPECT_FALSE(WaitsForRepaint(&form));

    struct Step {
        const char* what;
        bool setValue; // else SetActive
        int value;
        bool active;
        bool repaints;
    } steps[] = {
        {"the starting value", true, 0, true, false},
        {"the starting state", false, 0, true, false},
        {"value 5", true, 5, true, true},
        {"value 5 again", true, 5, true, false},
        {"off", false, 5, false, true},
        {"off again", false, 5, false, false},
    };
    for (const Step& s : steps) {
        if (s.setValue)
            bar.SetValue(s.value);
        else
            bar.SetActive(s.active);
        EXPECT_EQ(WaitsForRepaint(&form), s.repaints) << s.what;
        ValidateRect(form.GetHandle(), nullptr);
    }
}

// The bar's hint tells its value in words, and the hint window shows them as they are
// (a true minus sign, the degree sign); a group that has never answered has no reading.
TEST(KelvixBar, ItsHintTellsItsValue) {
    BarForm form;
    KelvixBar bar(&form, 3, BarPictures(2));
    bar.SetLeft(10);
    ShowPainted(&form);
    gs::GsImage* image = bar.GetImage();
    EXPECT_TRUE(image->GetShowHint());
    const std::string degrees = " \xC2\xB0 from the average";
    EXPECT_EQ(image->GetHint(), "Phase 03: 0" + degrees);

    bar.SetValue(2);
    EXPECT_EQ(image->GetHint(), "Phase 03: +2" + degrees);
    bar.SetValue(-3);
    EXPECT_EQ(image->GetHint(), "Phase 03: \xE2\x88\x92"
                                "3" +
                                    degrees);
    // The tooltip, made when the mouse first moves over a bar, holds the same words, in the
    // system's wide text.
    HWND tooltip = TooltipAfterMoveOver(&form, image->GetLeft() + 1, image->GetTop() + 1);
    ASSERT_NE(tooltip, nullptr);
    wchar_t text[128] = {};
    TTTOOLINFOW info = {};
    info.cbSize = TTTOOLINFOW_V2_SIZE;
    info.hwnd = form.GetHandle();
    info.uId = reinterpret_cast<UINT_PTR>(image);
    info.lpszText = text;
    SendMessageW(tooltip, TTM_GETTEXTW, 128, reinterpret_cast<LPARAM>(&info));
    EXPECT_STREQ(text, L"Phase 03: \x2212"
                       L"3 \x00B0 from the average");

    bar.SetActive(false);
    bar.SetHasReading(false);
    EXPECT_EQ(image->GetHint(), "Phase 03: no reading");
    bar.SetHasReading(true);
    EXPECT_EQ(image->GetHint(), "Phase 03: off");

    const PhaseReadout readout = bar.GetReadout();
    EXPECT_EQ(readout.number, 3);
    EXPECT_FALSE(readout.active);
    EXPECT_TRUE(readout.hasReading);
    EXPECT_EQ(readout.value, -3);
    const vcl::TPoint origin = form.GetClientOrigin();
    EXPECT_EQ(readout.bounds, vcl::Bounds(origin.x + 10, origin.y + image->GetTop(),
                                          image->GetWidth(), image->GetHeight()));
}
