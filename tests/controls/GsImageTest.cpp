// GsImage on a form, rendered into a bitmap: real painting through the parent's DC.

#include "gui/controls/GsImage.h"
#include "ControlTesting.h"
#include "gui/graphics/image.h"
#include "support/Pixels.h"

#include <gtest/gtest.h>

using namespace controltest;
using namespace testpixels;
using gs::GsImage;

namespace {

// Checks how an image control paints, repaints and sizes itself on a form of known colour. The
// painting tests build a form, place an image on it, give it a bitmap with hand-picked pixels,
// render the form and compare single pixels with the picture or the parent colour. The later tests
// render nothing: they watch for pending repaints or read back the control's bounds. Each test or
// table case makes its own form, so no state carries over between them.
constexpr vcl::TColor kParent = Rgb(30, 20, 10); // B, G, R = 10, 20, 30
// Must stay the same colour as kParent, which lists red first while this lists blue first.
constexpr Bgr kParentPixel = {10, 20, 30};

// A picture of 32-bit pixels, row by row.
void SetPicture32(GsImage* image, int width, int height, std::initializer_list<Bgra> pixels) {
    vcl::TBitmap b;
    // Starts every pixel at zero, so a list shorter than width * height leaves the rest fully
    // transparent.
    Filled32(b, width, height, {0, 0, 0, 0});
    int i = 0;
    for (const Bgra& p : pixels) {
        // Index 5 in a picture 4 wide lands at x = 1, y = 1. The list must not hold more than
        // width * height pixels, or y runs past the last row.
        Put32(b, i % width, i / width, p);
        ++i;
    }
    image->GetPicture()->SetBitmap(&b);
}

// What the layer blend gives for one pixel over the parent's colour.
Bgr Blended(Bgra layerPixel, int opacity) {
    // The expected value comes from BlendLayer itself, so comparisons with it prove that the
    // control agrees with that routine, not that the arithmetic is right. The literal colours in
    // the tests cover the arithmetic.
    vcl::TBitmap background;
    Filled24(background, 1, 1, kParentPixel);
    vcl::TBitmap layer;
    Filled32(layer, 1, 1, layerPixel);
    gs::BlendLayer(&background, vcl::Rect(0, 0, 1, 1), &layer, vcl::Point(0, 0), opacity);
    return At24(background, 0, 0);
}

} // namespace

TEST(GsImage, AlphaChannelShowsTheParentThroughThePicture) {
    TestForm form(kParent);
    auto* image = new GsImage(&form);
    image->SetParent(&form);
    // The control covers x = 10 to 13 on row 5, one column per picture pixel, so x = 9 and x = 14
    // are its nearest neighbours outside.
    image->SetBounds(10, 5, 4, 1);
    image->SetAlphaChannel(true);
    SetPicture32(image, 4, 1,
                 {{200, 100, 50, 0}, {200, 100, 50, 255}, {255, 255, 255, 128}, {1, 2, 3, 1}});
    auto shown = Render(&form);
    EXPECT_EQ(At24(*shown, 10, 5), kParentPixel) << "alpha 0 leaves the parent";
    EXPECT_EQ(At24(*shown, 11, 5), (Bgr{200, 100, 50})) << "alpha 255 is the picture";
    EXPECT_EQ(At24(*shown, 12, 5), Blended({255, 255, 255, 128}, 255));
    EXPECT_EQ(At24(*shown, 13, 5), Blended({1, 2, 3, 1}, 255));
    EXPECT_EQ(At24(*shown, 9, 5), kParentPixel);
    EXPECT_EQ(At24(*shown, 14, 5), kParentPixel);
}

TEST(GsImage, AlphaBlendAddsAlphaValueAsOpacity) {
    TestForm form(kParent);
    auto* image = new GsImage(&form);
    image->SetParent(&form);
    image->SetBounds(0, 0, 3, 1);
    image->SetAlphaChannel(true);
    image->SetAlphaBlend(true);
    // 128 of 255 takes 200, 100, 50 to about 100, 50, 25. Mixing in the remaining share of the
    // parent would give about 105, 60, 40 instead.
    image->SetAlphaValue(128);
    SetPicture32(image, 3, 1, {{200, 100, 50, 255}, {200, 100, 50, 128}, {9, 9, 9, 0}});
    auto shown = Render(&form);
    // An opaque pixel at opacity 128 keeps nothing of the parent: it darkens.
    EXPECT_EQ(At24(*shown, 0, 0), (Bgr{100, 50, 25}));
    EXPECT_EQ(At24(*shown, 1, 0), Blended({200, 100, 50, 128}, 128));
    EXPECT_EQ(At24(*shown, 2, 0), kParentPixel);
}

TEST(GsImage, PictureWithoutAlphaIsStretchedOpaque) {
    // Per-pixel alpha needs both the AlphaChannel setting and a 32-bit picture; each case supplies
    // just one of the two and must fall back to opaque stretching.
    struct Case {
        const char* name;
        bool alphaChannel;
        bool is32;
    } cases[] = {
        {"alpha channel with a 24-bit picture", true, false},
        {"no alpha channel with a 32-bit picture", false, true},
    };
    for (const Case& c : cases) {
        TestForm form(kParent);
        auto* image = new GsImage(&form);
        image->SetParent(&form);
        image->SetBounds(4, 2, 6, 2);
        image->SetAlphaChannel(c.alphaChannel);
        vcl::TBitmap picture;
        if (c.is32) {
            Filled32(picture, 2, 1, {0, 0, 255, 0}); // alpha 0 is ignored
            Put32(picture, 1, 0, {255, 0, 0, 0});
        } else {
            Filled24(picture, 2, 1, {0, 0, 255});
            // The second 24-bit pixel starts at byte 3 in blue, green, red order, so setting byte
            // 3 and clearing byte 5 turns it from red to blue; green is already 0.
            picture.ScanLine(0)[3] = 255;
            picture.ScanLine(0)[5] = 0;
        }
        image->GetPicture()->SetBitmap(&picture);
        auto shown = Render(&form);
        for (int y = 2; y < 4; ++y) {
            for (int x = 4; x < 10; ++x) {
                // A 2 by 1 picture in a 6 by 2 control gives each source pixel three columns: x =
                // 4 to 6 red, 7 to 9 blue, on both rows.
                const Bgr expected = x < 7 ? Bgr{0, 0, 255} : Bgr{255, 0, 0};
                EXPECT_EQ(At24(*shown, x, y), expected) << c.name << " at " << x << "," << y;
            }
        }
        EXPECT_EQ(At24(*shown, 3, 2), kParentPixel) << c.name;
        EXPECT_EQ(At24(*shown, 10, 3), kParentPixel) << c.name;
    }
}

TEST(GsImage, AlphaPathCoversOnlyWhatThePictureCovers) {
    TestForm form(kParent);
    auto* image = new GsImage(&form);
    image->SetParent(&form);
    // Larger than the 2 by 2 picture on purpose: with alpha the picture is drawn at its own size
    // from the top left corner, not stretched.
    image->SetBounds(0, 0, 4, 3);
    image->SetAlphaChannel(true);
    SetPicture32(image, 2, 2, {{1, 2, 3, 255}, {4, 5, 6, 255}, {7, 8, 9, 255}, {11, 12, 13, 255}});
    auto shown = Render(&form);
    EXPECT_EQ(At24(*shown, 0, 0), (Bgr{1, 2, 3}));
    EXPECT_EQ(At24(*shown, 1, 1), (Bgr{11, 12, 13}));
    for (auto [x, y] : {std::pair{2, 0}, {3, 1}, {0, 2}, {3, 2}})
        EXPECT_EQ(At24(*shown, x, y), kParentPixel) << x << "," << y;
}

TEST(GsImage, NothingToShowPaintsNothing) {
    TestForm form(kParent);
    auto* empty = new GsImage(&form);
    empty->SetParent(&form);
    empty->SetBounds(0, 0, 5, 5);
    empty->SetAlphaChannel(true);
    auto* zeroSized = new GsImage(&form);
    zeroSized->SetParent(&form);
    zeroSized->SetBounds(10, 0, 0, 0);
    // This control has a picture but no area, the reverse of the other one, which has area but no
    // picture.
    SetPicture32(zeroSized, 1, 1, {{1, 2, 3, 255}});
    auto shown = Render(&form);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(At24(*shown, x, y), kParentPixel) << x << "," << y;
}

TEST(GsImage, AlphaValueRepaintsOnlyWhileAlphaBlendIsOn) {
    TestForm form(kParent);
    auto* image = new GsImage(&form);
    image->SetParent(&form);
    image->SetBounds(0, 0, 10, 10);
    // The form has to be fully painted first, otherwise a leftover pending repaint would spoil the
    // first check.
    ShowPainted(&form);

    image->SetAlphaValue(128);
    EXPECT_FALSE(WaitsForRepaint(&form)) << "AlphaBlend off";
    EXPECT_EQ(image->GetAlphaValue(), 128);

    image->SetAlphaBlend(true);
    EXPECT_TRUE(WaitsForRepaint(&form)) << "AlphaBlend switched on";
    // A null rectangle validates the whole client area, so the next check sees only repaints
    // requested after this point.
    ValidateRect(form.GetHandle(), nullptr);

    // 128 was already stored while AlphaBlend was off, so this is no change.
    image->SetAlphaValue(128);
    EXPECT_FALSE(WaitsForRepaint(&form)) << "same value";
    image->SetAlphaValue(64);
    EXPECT_TRUE(WaitsForRepaint(&form)) << "new value while AlphaBlend is on";
    ValidateRect(form.GetHandle(), nullptr);

    image->SetAlphaChannel(true);
    EXPECT_TRUE(WaitsForRepaint(&form)) << "AlphaChannel switched on";
}

TEST(GsImage, AutoSizeTakesThePictureSize) {
    TestForm form(kParent);
    auto* image = new GsImage(&form);
    image->SetParent(&form);
    image->SetBounds(7, 8, 10, 10);
    image->SetAutoSize(true);

    vcl::TBitmap picture;
    Filled32(picture, 50, 30, {0, 0, 0, 0});
    image->GetPicture()->SetBitmap(&picture);
    EXPECT_EQ(image->GetBoundsRect(), vcl::Bounds(7, 8, 50, 30)) << "picture set";

    // Resizes the bitmap inside the picture without assigning a new one; the control must still
    // hear of it and keep its top left corner at 7, 8.
    image->GetPicture()->GetBitmap()->SetSize(20, 12);
    EXPECT_EQ(image->GetBoundsRect(), vcl::Bounds(7, 8, 20, 12)) << "picture changed";

    // A picture with one side zero must not shrink the control, which keeps its last size of 20 by
    // 12.
    image->GetPicture()->GetBitmap()->SetSize(0, 12);
    EXPECT_EQ(image->GetBoundsRect(), vcl::Bounds(7, 8, 20, 12)) << "picture of width 0";
}

TEST(GsImage, CanAutoSizeFollowsTheAlignment) {
    // The last two numbers are the expected control size. The 60 and 120 come from neither the
    // picture nor SetBounds but from alignment against the form, while AutoSize sets the other
    // side.
    struct Case {
        const char* name;
        vcl::TAlign align;
        bool designing;
        int pictureWidth, pictureHeight;
        int width, height;
    } cases[] = {
        {"no alignment", vcl::alNone, false, 30, 20, 30, 20},
        {"aligned left keeps the height", vcl::alLeft, false, 30, 20, 30, 60},
        {"aligned top keeps the width", vcl::alTop, false, 30, 20, 120, 20},
        {"designing with no picture", vcl::alNone, true, 0, 0, 40, 40},
        {"designing with a picture", vcl::alNone, true, 30, 20, 30, 20},
    };
    for (const Case& c : cases) {
        TestForm form(kParent);
        auto* image = new GsImage(&form);
        image->SetParent(&form);
        image->SetComponentStateFlag(vcl::TComponentStateFlag::csDesigning, c.designing);
        vcl::TBitmap picture;
        Filled32(picture, c.pictureWidth, c.pictureHeight, {0, 0, 0, 0});
        image->GetPicture()->SetBitmap(&picture);
        image->SetAlign(c.align);
        image->SetBounds(0, 0, 40, 40);
        image->SetAutoSize(true);
        // With AutoSize already on, asking for 40 by 40 again must still end at the picture's 30
        // by 20, or stay 40 by 40 when designing with a 0 by 0 picture. Aligned controls skip
        // this, as alignment sets their bounds.
        if (c.align == vcl::alNone)
            image->SetBounds(0, 0, 40, 40);
        EXPECT_EQ(image->GetWidth(), c.width) << c.name;
        EXPECT_EQ(image->GetHeight(), c.height) << c.name;
    }
}
