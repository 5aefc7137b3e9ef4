// The canvas on bitmaps: GDI drawing lands in the same memory that ScanLine reads.

#include "WinSupport.h"
#include "support/GdiCount.h"

#include "vcl/core/Bitmap.h"
#include "vcl/win/Canvas.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vcl;
using wintest::At;
using wintest::Rgb;
using wintest::RgbOf;

namespace {

void Fill24(TBitmap& b, int width, int height, TColor color) {
    b.SetPixelFormat(pf24bit);
    b.SetSize(width, height);
    vcl::GetBitmapCanvas(&b)->GetBrush()->SetColor(color);
    vcl::GetBitmapCanvas(&b)->FillRect(Rect(0, 0, width, height));
}

const unsigned char* Pixel32(TBitmap& b, int x, int y) {
    return b.ScanLine(y) + 4 * x;
}

} // namespace

TEST(Canvas, FillRectWritesExactlyItsRectangleIntoTheScanLines) {
    struct Case {
        TPixelFormat format;
        TRect rect;
    };
    for (const Case& c : std::vector<Case>{{pf24bit, Rect(1, 1, 3, 2)},
                                           {pf32bit, Rect(0, 1, 4, 3)},
                                           {pf24bit, Rect(2, 0, 9, 9)}}) {
        TBitmap b;
        b.SetPixelFormat(c.format);
        b.SetSize(4, 3);
        vcl::GetBitmapCanvas(&b)->GetBrush()->SetColor(RGB(10, 20, 30));
        vcl::GetBitmapCanvas(&b)->FillRect(c.rect);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x) {
                const bool inside =
                    x >= c.rect.Left && x < c.rect.Right && y >= c.rect.Top && y < c.rect.Bottom;
                const unsigned char* p = b.ScanLine(y) + b.BytesPerPixel() * x;
                const Rgb expected = inside ? Rgb{10, 20, 30} : Rgb{0, 0, 0};
                EXPECT_EQ((Rgb{p[2], p[1], p[0]}), expected) << x << "," << y;
            }
        }
    }
}

TEST(Canvas, ClearBrushFillsNothing) {
    TBitmap b;
    Fill24(b, 2, 2, RGB(1, 2, 3));
    vcl::GetBitmapCanvas(&b)->GetBrush()->SetStyle(bsClear);
    vcl::GetBitmapCanvas(&b)->FillRect(Rect(0, 0, 2, 2));
    EXPECT_EQ(At(b, 1, 1), (Rgb{1, 2, 3}));
    // Choosing a colour makes the brush solid again.
    vcl::GetBitmapCanvas(&b)->GetBrush()->SetColor(RGB(9, 9, 9));
    vcl::GetBitmapCanvas(&b)->FillRect(Rect(0, 0, 1, 1));
    EXPECT_EQ(At(b, 0, 0), (Rgb{9, 9, 9}));
}

TEST(Canvas, DrawCopiesUnscaledAndStretchDrawScales) {
    TBitmap source;
    Fill24(source, 2, 2, RGB(200, 0, 0));
    vcl::GetBitmapCanvas(&source)->GetBrush()->SetColor(RGB(0, 0, 200));
    vcl::GetBitmapCanvas(&source)->FillRect(Rect(1, 0, 2, 2)); // right column blue

    TBitmap target;
    Fill24(target, 6, 4, RGB(0, 100, 0));
    vcl::GetBitmapCanvas(&target)->Draw(1, 1, &source);
    EXPECT_EQ(At(target, 0, 0), (Rgb{0, 100, 0}));
    EXPECT_EQ(At(target, 1, 1), (Rgb{200, 0, 0}));
    EXPECT_EQ(At(target, 2, 2), (Rgb{0, 0, 200}));
    EXPECT_EQ(At(target, 3, 1), (Rgb{0, 100, 0}));

    vcl::GetBitmapCanvas(&target)->StretchDraw(Rect(0, 0, 6, 4), &source);
    EXPECT_EQ(At(target, 0, 0), (Rgb{200, 0, 0}));
    EXPECT_EQ(At(target, 2, 3), (Rgb{200, 0, 0}));
    EXPECT_EQ(At(target, 3, 0), (Rgb{0, 0, 200}));
    EXPECT_EQ(At(target, 5, 3), (Rgb{0, 0, 200}));
}

TEST(Canvas, DrawLeavesOutTheTransparentColourOfATransparentBitmap) {
    TBitmap source;
    Fill24(source, 2, 1, RGB(255, 0, 255));
    vcl::GetBitmapCanvas(&source)->GetBrush()->SetColor(RGB(1, 2, 3));
    vcl::GetBitmapCanvas(&source)->FillRect(Rect(1, 0, 2, 1));
    source.SetTransparent(true); // automatic: the bottom-left colour, (255, 0, 255)

    TBitmap target;
    Fill24(target, 2, 1, RGB(50, 60, 70));
    vcl::GetBitmapCanvas(&target)->Draw(0, 0, &source);
    EXPECT_EQ(At(target, 0, 0), (Rgb{50, 60, 70}));
    EXPECT_EQ(At(target, 1, 0), (Rgb{1, 2, 3}));
}

TEST(Canvas, CopyRectHonoursTheCopyMode) {
    TBitmap source;
    Fill24(source, 2, 2, RGB(0xF0, 0x0F, 0x55));
    struct Case {
        DWORD mode;
        Rgb expected;
    };
    for (const Case& c : std::vector<Case>{{cmSrcCopy, {0xF0, 0x0F, 0x55}},
                                           {cmNotSrcCopy, {0x0F, 0xF0, 0xAA}},
                                           {cmSrcInvert, {0xF0 ^ 0x11, 0x0F ^ 0x22, 0x55 ^ 0x33}},
                                           {cmSrcAnd, {0xF0 & 0x11, 0x0F & 0x22, 0x55 & 0x33}}}) {
        TBitmap target;
        Fill24(target, 2, 2, RGB(0x11, 0x22, 0x33));
        vcl::GetBitmapCanvas(&target)->SetCopyMode(c.mode);
        vcl::GetBitmapCanvas(&target)->CopyRect(Rect(0, 0, 1, 1), vcl::GetBitmapCanvas(&source),
                                                Rect(0, 0, 1, 1));
        EXPECT_EQ(At(target, 0, 0), c.expected) << std::hex << c.mode;
        EXPECT_EQ(At(target, 1, 1), (Rgb{0x11, 0x22, 0x33}));
    }
}

TEST(Canvas, HandleCarriesTheFontTheTextColourAndTheBrush) {
    TBitmap b;
    Fill24(b, 4, 4, clBlack);
    TCanvas* canvas = vcl::GetBitmapCanvas(&b);
    canvas->GetFont()->SetName("Tahoma");
    canvas->GetFont()->SetColor(RGB(1, 2, 3));
    canvas->GetBrush()->SetColor(RGB(4, 5, 6));
    HDC dc = canvas->GetHandle();
    LOGFONTA selected = {};
    GetObjectA(GetCurrentObject(dc, OBJ_FONT), sizeof(selected), &selected);
    EXPECT_STREQ(selected.lfFaceName, "Tahoma");
    EXPECT_EQ(GetTextColor(dc), static_cast<COLORREF>(RGB(1, 2, 3)));
    EXPECT_EQ(GetBkColor(dc), static_cast<COLORREF>(RGB(4, 5, 6)));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);

    // A colour change reaches the DC at the next GetHandle, as does a clear brush.
    canvas->GetFont()->SetColor(clWhite);
    canvas->GetBrush()->SetStyle(bsClear);
    dc = canvas->GetHandle();
    EXPECT_EQ(GetTextColor(dc), static_cast<COLORREF>(RGB(255, 255, 255)));
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
}

TEST(Canvas, FontHeightAndStyleChangeTheMeasuredText) {
    TBitmap b;
    Fill24(b, 8, 8, clBlack);
    TCanvas* canvas = vcl::GetBitmapCanvas(&b);
    canvas->GetFont()->SetName("Tahoma");
    canvas->GetFont()->SetHeight(-11);
    const TSize regular = canvas->TextExtent("Average Temperature");
    canvas->GetFont()->SetStyle(TFontStyles{fsBold});
    const TSize bold = canvas->TextExtent("Average Temperature");
    canvas->GetFont()->SetHeight(-22);
    const TSize large = canvas->TextExtent("Average Temperature");
    EXPECT_GT(regular.cx, 0);
    EXPECT_GT(bold.cx, regular.cx);
    EXPECT_GT(large.cy, bold.cy);
}

TEST(Canvas, TextIsDrawnInTheFontColourIntoTheBitmap) {
    TBitmap b;
    Fill24(b, 40, 20, clBlack);
    TCanvas* canvas = vcl::GetBitmapCanvas(&b);
    canvas->GetFont()->SetName("Tahoma");
    canvas->GetFont()->SetHeight(-16);
    canvas->GetFont()->SetQuality(fqNonAntialiased);
    canvas->GetFont()->SetColor(RGB(0, 255, 0));
    canvas->GetBrush()->SetStyle(bsClear);
    canvas->TextOut(2, 2, "HH");
    int green = 0;
    int other = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) {
            const Rgb p = At(b, x, y);
            if (p == Rgb{0, 255, 0})
                ++green;
            else if (p != Rgb{0, 0, 0})
                ++other;
        }
    }
    EXPECT_GT(green, 10);
    EXPECT_EQ(other, 0);
}

TEST(Canvas, ResizingABitmapWithALiveCanvasDrawsIntoTheNewMemory) {
    TBitmap b;
    Fill24(b, 2, 2, RGB(1, 1, 1));
    b.SetSize(5, 5); // the old memory is deselected before it goes
    vcl::GetBitmapCanvas(&b)->GetBrush()->SetColor(RGB(7, 8, 9));
    vcl::GetBitmapCanvas(&b)->FillRect(Rect(3, 3, 5, 5));
    EXPECT_EQ(At(b, 0, 0), (Rgb{1, 1, 1}));
    EXPECT_EQ(At(b, 4, 4), (Rgb{7, 8, 9}));
    EXPECT_EQ(At(b, 2, 4), (Rgb{0, 0, 0}));

    TBitmap other;
    Fill24(other, 1, 1, RGB(30, 40, 50));
    b.Assign(&other);
    vcl::GetBitmapCanvas(&b)->GetBrush()->SetColor(RGB(60, 70, 80));
    vcl::GetBitmapCanvas(&b)->FillRect(Rect(0, 0, 1, 1));
    EXPECT_EQ(At(b, 0, 0), (Rgb{60, 70, 80}));
    EXPECT_EQ(At(other, 0, 0), (Rgb{30, 40, 50}));
}

TEST(Canvas, ThirtyTwoBitBitmapsKeepTheirAlphaOutsideTheDrawing) {
    TBitmap b;
    b.SetPixelFormat(pf32bit);
    b.SetSize(2, 1);
    b.ScanLine(0)[3] = 200;
    b.ScanLine(0)[7] = 100;
    vcl::GetBitmapCanvas(&b)->GetBrush()->SetColor(RGB(1, 2, 3));
    vcl::GetBitmapCanvas(&b)->FillRect(Rect(1, 0, 2, 1));
    EXPECT_EQ(Pixel32(b, 0, 0)[3], 200);
    EXPECT_EQ(Pixel32(b, 1, 0)[0], 3);
    EXPECT_EQ(Pixel32(b, 1, 0)[2], 1);
}

TEST(Canvas, TheGdiObjectCountSeesObjectsComeAndGo) {
    // The system keeps the screen's DC once it was asked for.
    WindowDC(nullptr);
    const int before = wintest::GdiObjectCount();
    KV_SKIP_WITHOUT_GDI_COUNT(before);
    ASSERT_GT(before, 0);
    {
        GdiBrush a(CreateSolidBrush(RGB(1, 2, 3)));
        GdiBrush b(CreateSolidBrush(RGB(1, 2, 4)));
        GdiBitmap c(CreateCompatibleBitmap(WindowDC(nullptr).Get(), 4, 4));
        EXPECT_EQ(wintest::GdiObjectCount(), before + 3);
    }
    EXPECT_EQ(wintest::GdiObjectCount(), before);
}

TEST(Canvas, DrawingOnBitmapsLeavesNoGdiObjectsBehind) {
    wintest::HandleSnapshot before;
    // The first round may leave the system's caches filled; the count starts after it.
    for (int i = 0; i < 201; ++i) {
        if (i == 1)
            before = wintest::HandleSnapshot::Take();
        TBitmap source;
        Fill24(source, 8, 8, RGB(i, 0, 0));
        TBitmap target;
        Fill24(target, 16, 16, clBlack);
        vcl::GetBitmapCanvas(&target)->GetFont()->SetHeight(-10 - i % 5);
        vcl::GetBitmapCanvas(&target)->GetFont()->SetColor(RGB(0, i, 0));
        vcl::GetBitmapCanvas(&target)->TextOut(0, 0, "x");
        vcl::GetBitmapCanvas(&target)->StretchDraw(Rect(0, 0, 16, 16), &source);
        target.SetSize(20, 20);
        vcl::GetBitmapCanvas(&target)->Draw(1, 1, &source);
    }
    const wintest::HandleSnapshot after = wintest::HandleSnapshot::Take();
    EXPECT_EQ(after.gdiObjects, before.gdiObjects);
    EXPECT_EQ(after.owned, before.owned);
}

TEST(Canvas, APlainCanvasDrawsOnlyOnALentDC) {
    TCanvas canvas;
    EXPECT_FALSE(canvas.HandleAllocated());
    EXPECT_THROW(canvas.FillRect(Rect(0, 0, 1, 1)), Exception);

    TBitmap b;
    Fill24(b, 2, 2, clBlack);
    {
        CanvasHandleScope scope(&canvas, vcl::GetBitmapCanvas(&b)->GetHandle());
        canvas.GetBrush()->SetColor(RGB(5, 6, 7));
        canvas.FillRect(Rect(0, 0, 1, 1));
    }
    EXPECT_FALSE(canvas.HandleAllocated());
    EXPECT_EQ(At(b, 0, 0), (Rgb{5, 6, 7}));
    // The lender's DC has its own font and brush back.
    EXPECT_EQ(GetBkColor(vcl::GetBitmapCanvas(&b)->GetHandle()),
              static_cast<COLORREF>(RGB(0, 0, 0)));
}
