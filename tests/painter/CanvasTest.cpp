// Copies and blends between canvases and bitmaps, on tiny bitmaps with exact pixels.

#include "gui/graphics/canvas.h"
#include "support/Pixels.h"
#include "vcl/core/Exceptions.h"
#include "vcl/win/Handles.h"

#include <gtest/gtest.h>

#include <memory>

using namespace gs;
using namespace testpixels;
using vcl::HandleKind;
using vcl::LiveHandleCount;

namespace {

// A 32-bit bitmap whose every pixel differs: (x, y, x + 10 * y, 100 + x).
void FillNumbered(TBitmap& b, int width, int height) {
    b.SetPixelFormat(vcl::pf32bit);
    b.SetSize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            Put32(b, x, y, {x, y, x + 10 * y, 100 + x});
}

struct HandleCounts {
    int dcs = LiveHandleCount(HandleKind::DeviceContext);
    int objects = LiveHandleCount(HandleKind::GdiObject);
};

} // namespace

TEST(CopyCanvasToBitmap, MakesA24BitCopyOfTheRegion) {
    TBitmap source;
    FillNumbered(source, 6, 5);
    TBitmap copy;
    Filled32(copy, 9, 9, {7, 7, 7, 7}); // size and format are replaced
    CopyCanvasToBitmap(vcl::GetBitmapCanvas(&source), &copy, vcl::Rect(1, 2, 4, 4));
    ASSERT_EQ(copy.GetPixelFormat(), vcl::pf24bit);
    ASSERT_EQ(copy.GetWidth(), 3);
    ASSERT_EQ(copy.GetHeight(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(At24(copy, x, y), (Bgr{x + 1, y + 2, x + 1 + 10 * (y + 2)})) << x << "," << y;
}

TEST(CopyCanvasToBitmap, EmptyRectangleGivesAnEmpty24BitBitmap) {
    TBitmap source;
    FillNumbered(source, 4, 4);
    for (const TRect& rect : {vcl::Rect(2, 2, 2, 4), vcl::Rect(3, 3, 1, 1)}) {
        TBitmap copy;
        Filled32(copy, 3, 3, {1, 1, 1, 1});
        CopyCanvasToBitmap(vcl::GetBitmapCanvas(&source), &copy, rect);
        EXPECT_EQ(copy.GetPixelFormat(), vcl::pf24bit);
        EXPECT_TRUE(copy.Empty());
    }
}

TEST(CopyBitmapToCanvas, CopiesAllFourBytesBetween32BitBitmaps) {
    TBitmap source;
    FillNumbered(source, 6, 5);
    Put32(source, 3, 2, {1, 2, 3, 4});
    Put32(source, 4, 2, {0, 0, 0, 0});
    Put32(source, 3, 3, {255, 255, 255, 255});
    TBitmap target;
    Filled32(target, 5, 5, {9, 8, 7, 6});
    // The 3 x 2 region at (3, 2) of the source lands at (1, 1) of the target.
    CopyBitmapToCanvas(vcl::GetBitmapCanvas(&target), vcl::Rect(1, 1, 4, 3), &source,
                       vcl::Point(3, 2));
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            const bool inside = x >= 1 && x < 4 && y >= 1 && y < 3;
            const Bgra expected = inside ? At32(source, x + 2, y + 1) : Bgra{9, 8, 7, 6};
            EXPECT_EQ(At32(target, x, y), expected) << x << "," << y;
        }
    }
    EXPECT_EQ(At32(target, 1, 1), (Bgra{1, 2, 3, 4}));
    EXPECT_EQ(At32(target, 2, 1), (Bgra{0, 0, 0, 0}));
}

TEST(CopyBitmapToCanvas, EmptyRectangleCopiesNothing) {
    TBitmap source;
    Filled32(source, 4, 4, {1, 2, 3, 4});
    TBitmap target;
    Filled32(target, 4, 4, {9, 9, 9, 9});
    for (const TRect& rect : {vcl::Rect(1, 1, 1, 3), vcl::Rect(3, 3, 0, 0)})
        CopyBitmapToCanvas(vcl::GetBitmapCanvas(&target), rect, &source, vcl::Point(0, 0));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(At32(target, x, y), (Bgra{9, 9, 9, 9}));
}

TEST(BlendLayerOnCanvas, BlendsWithTheLayerArithmetic) {
    struct Case {
        const char* name;
        Bgr background;
        Bgra layer;
        int opacity;
        Bgr expected;
    } cases[] = {
        {"transparent pixel leaves the canvas",
         {10, 20, 30},
         {255, 255, 255, 0},
         255,
         {10, 20, 30}},
        {"transparent pixel at any opacity", {10, 20, 30}, {255, 255, 255, 0}, 77, {10, 20, 30}},
        {"opaque pixel puts its colour", {10, 20, 30}, {200, 100, 50, 255}, 255, {200, 100, 50}},
        {"half white over black", {0, 0, 0}, {255, 255, 255, 128}, 255, {127, 127, 127}},
        {"half colour over black", {0, 0, 0}, {200, 100, 50, 128}, 255, {100, 50, 25}},
        {"opaque pixel at opacity 0 darkens to black",
         {10, 20, 30},
         {200, 100, 50, 255},
         0,
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        TBitmap canvasBitmap;
        Filled24(canvasBitmap, 4, 3, c.background);
        TBitmap layer;
        Filled32(layer, 2, 2, c.layer);
        BlendLayerOnCanvas(vcl::GetBitmapCanvas(&canvasBitmap), vcl::Rect(1, 1, 3, 3), &layer,
                           vcl::Point(0, 0), c.opacity);
        EXPECT_EQ(At24(canvasBitmap, 1, 1), c.expected) << c.name;
        EXPECT_EQ(At24(canvasBitmap, 2, 2), c.expected) << c.name;
        EXPECT_EQ(At24(canvasBitmap, 0, 0), c.background) << c.name;
        EXPECT_EQ(At24(canvasBitmap, 3, 1), c.background) << c.name;
    }
}

TEST(BlendLayerOnCanvas, UncoveredPartKeepsTheCanvasAndOriginPicksTheLayerPixel) {
    TBitmap canvasBitmap;
    Filled24(canvasBitmap, 6, 4, {10, 20, 30});
    TBitmap layer;
    Filled32(layer, 3, 3, {0, 0, 0, 0});
    Put32(layer, 1, 1, {1, 2, 3, 255});
    Put32(layer, 2, 1, {4, 5, 6, 255});
    Put32(layer, 1, 2, {7, 8, 9, 255});
    Put32(layer, 2, 2, {11, 12, 13, 255});
    // Layer pixels from (1, 1): a 2 x 2 block lands at (2, 1); the rest of the 4 x 3
    // rectangle lies beyond the layer and keeps the canvas.
    BlendLayerOnCanvas(vcl::GetBitmapCanvas(&canvasBitmap), vcl::Rect(2, 1, 6, 4), &layer,
                       vcl::Point(1, 1), 255);
    EXPECT_EQ(At24(canvasBitmap, 2, 1), (Bgr{1, 2, 3}));
    EXPECT_EQ(At24(canvasBitmap, 3, 1), (Bgr{4, 5, 6}));
    EXPECT_EQ(At24(canvasBitmap, 2, 2), (Bgr{7, 8, 9}));
    EXPECT_EQ(At24(canvasBitmap, 3, 2), (Bgr{11, 12, 13}));
    for (auto [x, y] : {std::pair{4, 1}, {5, 2}, {2, 3}, {3, 3}, {1, 1}, {2, 0}})
        EXPECT_EQ(At24(canvasBitmap, x, y), (Bgr{10, 20, 30})) << x << "," << y;
}

TEST(BlendLayerOnCanvas, TemporaryGoesAlsoWhenTheCanvasCannotDraw) {
    TBitmap layer;
    Filled32(layer, 2, 2, {1, 2, 3, 255});
    const HandleCounts before;
    {
        vcl::TCanvas noDC; // a plain canvas nobody lent a device context
        EXPECT_THROW(
            BlendLayerOnCanvas(&noDC, vcl::Rect(0, 0, 2, 2), &layer, vcl::Point(0, 0), 255),
            vcl::EInvalidOperation);
    }
    const HandleCounts after;
    EXPECT_EQ(after.dcs, before.dcs);
    EXPECT_EQ(after.objects, before.objects);
}
