// KelvixBar on a real form under Wine: the shipped pictures loaded through pngio.dll, the
// image and its number placed and moved together, the composed picture painted over the
// form, and a repaint only when something changed.

#include "app/KelvixBar.h"

#include "app/BarLevel.h"
#include "app/BarPicture.h"
#include "app/PngReader.h"
#include "controls/ControlTesting.h"
#include "gui/graphics/image.h"
#include "support/Pixels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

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
    LoadPngFile(GetResourceDir() + file, *picture);
    return picture;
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
        KelvixBar bar(&form, c.number, c.phasesPerGroup);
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

// A board's bars all draw from one decoded copy of their pictures; another phases per group
// has pictures of its own. The copy goes with the last bar that uses it.
TEST(KelvixBar, BarsOfOneKindShareTheirPictures) {
    BarForm form;
    auto first = std::make_unique<KelvixBar>(&form, 1, 2);
    KelvixBar second(&form, 2, 2);
    KelvixBar wider(&form, 3, 4);
    const BarPicture* shared = &first->GetBarPicture();
    EXPECT_EQ(&second.GetBarPicture(), shared);
    EXPECT_NE(&wider.GetBarPicture(), shared);

    first.reset();
    EXPECT_EQ(second.GetBarPicture().GetHeight(), 184) << "kept by the bar still there";
}

TEST(KelvixBar, ShowsTheComposedBarOverTheForm) {
    BarForm form;
    KelvixBar bar(&form, 3, 2);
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
    KelvixBar bar(&form, 1, 2);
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
