// The text painters under Wine: real DrawText, real fonts, exact pixels. Expected pictures
// are built from the text's coverage (white grey-anti-aliased text on black, read as
// luminance) and the glow filter, so the tests hold whatever glyphs the font gives.

#include "gui/Painter/TextPainter.h"
#include "gui/graphics/canvas.h"
#include "gui/graphics/image.h"
#include "support/Pixels.h"
#include "vcl/win/Handles.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace gs;
using namespace testpixels;
using vcl::TColor;

namespace {

using Matrix = std::vector<std::vector<int>>;

constexpr TColor kTextColor = (vcl::RGB)(200, 100, 50);
constexpr TColor kGlowColor = (vcl::RGB)(39, 96, 185);
constexpr Bgra kTextPixel = {50, 100, 200, 0}; // alpha filled in per pixel
constexpr Bgra kGlowPixel = {185, 96, 39, 0};
constexpr Bgra kUntouched = {9, 9, 9, 9};

template <typename Char> const Char* Sample();
template <> const char* Sample<char>() {
    return "Glow Ag";
}
template <> const wchar_t* Sample<wchar_t>() {
    return L"Glow Ag";
}

int DrawTextOf(HDC dc, const char* text, RECT* r, UINT format) {
    return DrawTextA(dc, text, -1, r, format);
}
int DrawTextOf(HDC dc, const wchar_t* text, RECT* r, UINT format) {
    return DrawTextW(dc, text, -1, r, format);
}

void UseCaptionFont(vcl::TFont* font, TColor color) {
    font->SetName("Arial");
    font->SetHeight(-16);
    font->SetStyle(vcl::TFontStyles{vcl::fsBold});
    font->SetColor(color);
}

// The text's coverage in a width x height picture: white on black, grey anti-aliasing.
template <typename Char>
Matrix CoverageOf(const Char* text, int width, int height, const TRect& rect, UINT format) {
    TBitmap mask;
    Filled32(mask, width, height, {0, 0, 0, 0});
    vcl::TCanvas* canvas = vcl::GetBitmapCanvas(&mask);
    UseCaptionFont(canvas->GetFont(), vcl::clWhite);
    canvas->GetFont()->SetQuality(vcl::fqAntialiased);
    HDC dc = canvas->GetHandle();
    SetBkMode(dc, TRANSPARENT);
    RECT r{rect.Left, rect.Top, rect.Right, rect.Bottom};
    DrawTextOf(dc, text, &r, format);
    PlaneHolder plane(LuminancePlane(&mask, vcl::Rect(0, 0, width, height)), height);
    Matrix m(height, std::vector<int>(width));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            m[y][x] = plane[y][x];
    return m;
}

Matrix GlowOf(const Matrix& coverage, int radius, int spread, int opacity) {
    const int rows = static_cast<int>(coverage.size());
    const int columns = static_cast<int>(coverage[0].size());
    PlaneHolder source(rows, columns);
    PlaneHolder target(rows, columns);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            source[y][x] = coverage[y][x];
    OuterGlowFilterFactory factory;
    factory.SetSpread(static_cast<float>(spread / 255.0L));
    factory.SetOpacity(static_cast<float>(opacity / 255.0L));
    NeighborWeightedFilter* filter = factory.CreateFilter(radius, radius);
    ApplyFilter(*filter, source.Get(), 0, 0, rows, columns, target.Get(), 0, 0);
    factory.ReleaseFilter(filter);
    Matrix m(rows, std::vector<int>(columns));
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            m[y][x] = target[y][x];
    return m;
}

// A straight-alpha layer: the colour with the plane as alpha, (0, 0, 0, 0) where it is 0.
Bgra LayerPixel(Bgra color, int alpha) {
    if (alpha == 0)
        return {0, 0, 0, 0};
    color[3] = alpha;
    return color;
}

int MaxOf(const Matrix& m) {
    int best = 0;
    for (const auto& row : m)
        for (int v : row)
            best = std::max(best, v);
    return best;
}

bool HasPartial(const Matrix& m) {
    for (const auto& row : m)
        for (int v : row)
            if (v > 0 && v < 255)
                return true;
    return false;
}

// Counts differing pixels and names the first few.
void ExpectSamePixels(const TBitmap& actual, const TBitmap& expected, const std::string& what) {
    ASSERT_EQ(actual.GetPixelFormat(), expected.GetPixelFormat()) << what;
    ASSERT_EQ(actual.GetWidth(), expected.GetWidth()) << what;
    ASSERT_EQ(actual.GetHeight(), expected.GetHeight()) << what;
    const int bytes = actual.BytesPerPixel();
    int differing = 0;
    for (int y = 0; y < actual.GetHeight(); ++y) {
        for (int x = 0; x < actual.GetWidth(); ++x) {
            const unsigned char* a = actual.ScanLine(y) + bytes * x;
            const unsigned char* e = expected.ScanLine(y) + bytes * x;
            bool same = true;
            for (int c = 0; c < bytes; ++c)
                same = same && a[c] == e[c];
            if (!same && ++differing <= 3)
                ADD_FAILURE() << what << ": pixel " << x << "," << y << " differs";
        }
    }
    EXPECT_EQ(differing, 0) << what;
}

// Tests that run for ANSI and wide text alike.
template <typename Test> void ForBothTextKinds(Test test) {
    test(Sample<char>(), "ANSI");
    test(Sample<wchar_t>(), "wide");
}

// Makes a painter and releases it at the end of the scope.
OwnedPainter<TOuterGlowTextPainter> OuterGlow(int radius, int x, int y, int spread = 0,
                                              int opacity = 255) {
    OwnedPainter<TOuterGlowTextPainter> painter(new TOuterGlowTextPainter());
    painter->SetRadius(static_cast<std::uint32_t>(radius));
    painter->SetRadiationX(x);
    painter->SetRadiationY(y);
    painter->SetSpread(static_cast<std::uint8_t>(spread));
    painter->SetOpacity(static_cast<std::uint8_t>(opacity));
    painter->SetGlowColor(kGlowColor);
    return painter;
}

OwnedPainter<TRadiateTextPainter> Radiate(int radius, int spread, int opacity) {
    OwnedPainter<TRadiateTextPainter> painter(new TRadiateTextPainter());
    painter->SetRadius(static_cast<std::uint32_t>(radius));
    painter->SetSpread(static_cast<std::uint8_t>(spread));
    painter->SetOpacity(static_cast<std::uint8_t>(opacity));
    return painter;
}

// A target bitmap with the caption font in the text colour.
TBitmap* Target(TBitmap& b, int width, int height, bool is32, Bgra fill) {
    if (is32)
        Filled32(b, width, height, fill);
    else
        Filled24(b, width, height, {fill[0], fill[1], fill[2]});
    UseCaptionFont(vcl::GetBitmapCanvas(&b)->GetFont(), kTextColor);
    return &b;
}

} // namespace

TEST(TextPainterMeasure, GlowMarginsGrowTheMeasuredText) {
    struct Case {
        const char* name;
        int radius, x, y;
        bool outer; // else radiate
        int growX, growY;
    } cases[] = {
        {"label construction values", 3, 1, 1, true, 7, 7},
        {"mode caption values", 2, 0, 0, true, 4, 4},
        {"offset only", 0, 2, 1, true, 2, 1},
        {"negative offset", 5, -2, 3, true, 8, 13},
        {"radiation", 3, 0, 0, false, 6, 6},
        {"radiation without radius", 0, 0, 0, false, 0, 0},
    };
    ForBothTextKinds([&](auto text, const char* kind) {
        TBitmap b;
        Target(b, 8, 8, true, {0, 0, 0, 0});
        TRect plain = vcl::Rect(5, 7, 5, 7);
        const int height =
            GetPlainTextPainter()->CalcTextRect(vcl::GetBitmapCanvas(&b), text, plain, 0);
        ASSERT_GT(plain.Width(), 20) << kind;
        EXPECT_EQ(height, plain.Height()) << kind;
        for (const Case& c : cases) {
            TRect rect = vcl::Rect(5, 7, 5, 7);
            if (c.outer)
                OuterGlow(c.radius, c.x, c.y)
                    ->CalcTextRect(vcl::GetBitmapCanvas(&b), text, rect, 0);
            else
                Radiate(c.radius, 0, 255)->CalcTextRect(vcl::GetBitmapCanvas(&b), text, rect, 0);
            EXPECT_EQ(rect, vcl::Rect(5, 7, plain.Right + c.growX, plain.Bottom + c.growY))
                << kind << ": " << c.name;
        }
    });
}

TEST(TextPainterMeasure, EmptyMeasurementAddsNothing) {
    TBitmap b;
    Target(b, 8, 8, true, {0, 0, 0, 0});
    for (const char* text : {"", static_cast<const char*>(nullptr)}) {
        TRect plain = vcl::Rect(3, 4, 3, 4);
        GetPlainTextPainter()->CalcTextRect(vcl::GetBitmapCanvas(&b), text, plain, 0);
        ASSERT_EQ(plain.Width(), 0);
        TRect glowing = vcl::Rect(3, 4, 3, 4);
        OuterGlow(3, 1, 1)->CalcTextRect(vcl::GetBitmapCanvas(&b), text, glowing, 0);
        EXPECT_EQ(glowing, plain);
        TRect radiating = vcl::Rect(3, 4, 3, 4);
        Radiate(3, 0, 255)->CalcTextRect(vcl::GetBitmapCanvas(&b), text, radiating, 0);
        EXPECT_EQ(radiating, plain);
    }
}

TEST(PaintAlphaText, TextColourEverywhereWithCoverageAsAlpha) {
    ForBothTextKinds([](auto text, const char* kind) {
        const TRect rect = vcl::Rect(2, 3, 70, 25);
        const Matrix coverage = CoverageOf(text, rect.Width(), rect.Height(),
                                           vcl::Rect(0, 0, rect.Width(), rect.Height()), 0);
        ASSERT_TRUE(HasPartial(coverage)) << "grey anti-aliasing expected";
        ASSERT_EQ(MaxOf(coverage), 255);

        // The free function, the plain painter on the bitmap and on its canvas.
        const std::function<void(TBitmap*)> ways[] = {
            [&](TBitmap* b) { PaintAlphaText(b, text, rect, 0); },
            [&](TBitmap* b) { GetPlainTextPainter()->PaintText(b, text, rect, 0, true); },
            [&](TBitmap* b) {
                GetPlainTextPainter()->PaintText(vcl::GetBitmapCanvas(b), text, rect, 0, true);
            },
        };
        // The coverage is grey anti-aliased whatever the target's font asks for.
        for (auto [way, quality] : {std::pair{0, vcl::fqDefault},
                                    {1, vcl::fqNonAntialiased},
                                    {2, vcl::fqClearType},
                                    {0, vcl::fqNonAntialiased}}) {
            TBitmap b;
            Target(b, 74, 28, true, kUntouched);
            vcl::GetBitmapCanvas(&b)->GetFont()->SetQuality(quality);
            ways[way](&b);
            for (int y = 0; y < 28; ++y) {
                for (int x = 0; x < 74; ++x) {
                    const bool inside =
                        x >= rect.Left && x < rect.Right && y >= rect.Top && y < rect.Bottom;
                    const Bgra expected =
                        inside ? LayerPixel(kTextPixel, coverage[y - rect.Top][x - rect.Left])
                               : kUntouched;
                    ASSERT_EQ(At32(b, x, y), expected) << kind << " at " << x << "," << y;
                }
            }
            EXPECT_EQ(vcl::GetBitmapCanvas(&b)->GetFont()->GetQuality(), quality) << kind;
        }
    });
}

TEST(TextPainterPaths, FontColourAfterwards) {
    // Only the paths that run PaintAlphaText on the caller's own bitmap leave the font white.
    enum Kind { kPlain, kRadiate, kOuterGlow, kOuterGlowWithoutRadius };
    const char* names[] = {"plain", "radiate", "outer glow", "outer glow without radius"};
    for (Kind kind : {kPlain, kRadiate, kOuterGlow, kOuterGlowWithoutRadius}) {
        for (int way = 0; way < 4; ++way) {
            const bool onCanvas = way < 2;
            const bool alpha = way % 2 == 1;
            OwnedPainter<TTextPainter> painter;
            if (kind == kPlain)
                painter.reset(GetPlainTextPainter());
            else if (kind == kRadiate)
                painter.reset(Radiate(2, 0, 255).release());
            else
                painter.reset(OuterGlow(kind == kOuterGlow ? 3 : 0, 1, 1).release());
            TBitmap b;
            Target(b, 40, 30, true, {0, 0, 0, 0});
            if (onCanvas)
                painter->PaintText(vcl::GetBitmapCanvas(&b), "Ag", vcl::Rect(0, 0, 40, 30), 0,
                                   alpha);
            else
                painter->PaintText(&b, "Ag", vcl::Rect(0, 0, 40, 30), 0, alpha);
            const bool leftWhite =
                !onCanvas && alpha && (kind == kPlain || kind == kOuterGlowWithoutRadius);
            EXPECT_EQ(vcl::GetBitmapCanvas(&b)->GetFont()->GetColor(),
                      leftWhite ? vcl::clWhite : kTextColor)
                << names[kind] << (onCanvas ? ", canvas" : ", bitmap")
                << (alpha ? ", alpha" : ", blend");
        }
    }
}

TEST(RadiatePainter, AlphaModeHoldsTheGlowOfTheCoverage) {
    ForBothTextKinds([](auto text, const char* kind) {
        constexpr int kRadius = 3;
        const TRect rect = vcl::Rect(4, 2, 84, 32);
        const int width = rect.Width();
        const int height = rect.Height();
        const Matrix coverage = CoverageOf(
            text, width, height, vcl::Rect(kRadius, kRadius, width - kRadius, height - kRadius), 0);
        const Matrix glow = GlowOf(coverage, kRadius, 0, 192);
        // Fully covered text pixels get 255 x trunc(256 x 192/255) / 256 = 191: the glow
        // covers the text, which is not drawn again.
        ASSERT_EQ(MaxOf(coverage), 255);
        EXPECT_EQ(MaxOf(glow), 191);

        for (bool onCanvas : {false, true}) {
            TBitmap b;
            Target(b, 90, 36, true, kUntouched);
            vcl::GetBitmapCanvas(&b)->GetFont()->SetQuality(vcl::fqNonAntialiased);
            auto painter = Radiate(kRadius, 0, 192);
            if (onCanvas)
                painter->PaintText(vcl::GetBitmapCanvas(&b), text, rect, 0, true);
            else
                painter->PaintText(&b, text, rect, 0, true);
            for (int y = 0; y < 36; ++y) {
                for (int x = 0; x < 90; ++x) {
                    const bool inside =
                        x >= rect.Left && x < rect.Right && y >= rect.Top && y < rect.Bottom;
                    const Bgra expected =
                        inside ? LayerPixel(kTextPixel, glow[y - rect.Top][x - rect.Left])
                               : kUntouched;
                    ASSERT_EQ(At32(b, x, y), expected)
                        << kind << (onCanvas ? " canvas" : " bitmap") << " at " << x << "," << y;
                }
            }
        }
    });
}

TEST(RadiatePainter, BlendModeLaysTheGlowOntoTheTarget) {
    constexpr int kRadius = 2;
    const TRect rect = vcl::Rect(3, 1, 63, 25);
    const Matrix coverage = CoverageOf(
        "Ag", rect.Width(), rect.Height(),
        vcl::Rect(kRadius, kRadius, rect.Width() - kRadius, rect.Height() - kRadius), DT_CENTER);
    const Matrix glow = GlowOf(coverage, kRadius, 128, 200);
    TBitmap layer;
    Filled32(layer, rect.Width(), rect.Height(), {0, 0, 0, 0});
    for (int y = 0; y < rect.Height(); ++y)
        for (int x = 0; x < rect.Width(); ++x)
            Put32(layer, x, y, LayerPixel(kTextPixel, glow[y][x]));
    TBitmap expected;
    Filled24(expected, 70, 28, {10, 20, 30});
    BlendLayer(&expected, rect, &layer, vcl::Point(0, 0), 255);

    for (bool onCanvas : {false, true}) {
        TBitmap b;
        Target(b, 70, 28, !onCanvas, {10, 20, 30, 0}); // the bitmap way starts 32-bit
        auto painter = Radiate(kRadius, 128, 200);
        if (onCanvas)
            painter->PaintText(vcl::GetBitmapCanvas(&b), "Ag", rect, DT_CENTER, false);
        else
            painter->PaintText(&b, "Ag", rect, DT_CENTER, false);
        ExpectSamePixels(b, expected, onCanvas ? "canvas" : "bitmap");
    }
}

TEST(OuterGlowPainter, BlendModePlacesTheGlowAndTheText) {
    // Canvas: the text R in from the top-left, its glow text R + X and R + Y in. Bitmap: the
    // text at the top-left, the glow as on a canvas.
    constexpr int kRadius = 3, kX = 2, kY = 1;
    const TRect rect = vcl::Rect(5, 4, 85, 34);
    const TRect glowRect = vcl::Rect(5 + kX, 4 + kY, 85, 34);
    for (bool onCanvas : {false, true}) {
        const TRect textRect =
            onCanvas ? vcl::Rect(5 + kRadius, 4 + kRadius, 85 - kRadius - kX, 34 - kRadius - kY)
                     : vcl::Rect(5, 4, 85 - kX, 34 - kY);
        TBitmap expected;
        Target(expected, 90, 40, false, {40, 30, 20, 0});
        vcl::GetBitmapCanvas(&expected)->GetFont()->SetColor(kGlowColor);
        Radiate(kRadius, 0, 192)->PaintText(&expected, "Glow", glowRect, 0, false);
        vcl::GetBitmapCanvas(&expected)->GetFont()->SetColor(kTextColor);
        DrawPlainText(vcl::GetBitmapCanvas(&expected), "Glow", textRect, 0);

        TBitmap b;
        Target(b, 90, 40, false, {40, 30, 20, 0});
        auto painter = OuterGlow(kRadius, kX, kY, 0, 192);
        if (onCanvas)
            painter->PaintText(vcl::GetBitmapCanvas(&b), "Glow", rect, 0, false);
        else
            painter->PaintText(&b, "Glow", rect, 0, false);
        ExpectSamePixels(b, expected, onCanvas ? "canvas" : "bitmap");
    }
}

TEST(OuterGlowPainter, CentredTextLandsAlikeOnCanvasAndBitmap) {
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    for (auto [radius, x, y] : {std::tuple{3, 1, 1}, {2, 0, 0}, {5, 2, 3}}) {
        TBitmap viaCanvas;
        Target(viaCanvas, 100, 36, false, {0, 0, 0, 0});
        OuterGlow(radius, x, y)
            ->PaintText(vcl::GetBitmapCanvas(&viaCanvas), "Power", vcl::Rect(0, 0, 100, 36), format,
                        false);
        TBitmap viaBitmap;
        Target(viaBitmap, 100, 36, false, {0, 0, 0, 0});
        OuterGlow(radius, x, y)
            ->PaintText(&viaBitmap, "Power", vcl::Rect(0, 0, 100, 36), format, false);
        ExpectSamePixels(viaCanvas, viaBitmap, "R " + std::to_string(radius));
    }
}

TEST(OuterGlowPainter, RadiusZeroDrawsThePlainTextOnly) {
    // Right and bottom aligned, so that the shortened rectangle shows.
    const UINT format = DT_RIGHT | DT_BOTTOM | DT_SINGLELINE;
    const TRect rect = vcl::Rect(2, 3, 60, 30);
    for (bool onCanvas : {false, true}) {
        TBitmap expected;
        Target(expected, 64, 32, true, {10, 20, 30, 255});
        DrawPlainText(vcl::GetBitmapCanvas(&expected), "Ag", vcl::Rect(2, 3, 58, 29), format);
        TBitmap b;
        Target(b, 64, 32, true, {10, 20, 30, 255});
        auto painter = OuterGlow(0, 2, 1);
        if (onCanvas)
            painter->PaintText(vcl::GetBitmapCanvas(&b), "Ag", rect, format, false);
        else
            painter->PaintText(&b, "Ag", rect, format, false);
        ExpectSamePixels(b, expected, onCanvas ? "canvas" : "bitmap");
    }
}

TEST(OuterGlowPainter, BlendOnA32BitBitmapLeavesIt24BitWhenItGlows) {
    for (auto [radius, format] : {std::pair{3, vcl::pf24bit}, {0, vcl::pf32bit}}) {
        TBitmap b;
        Target(b, 50, 20, true, {0, 0, 0, 0});
        OuterGlow(radius, 1, 1)->PaintText(&b, "Ag", vcl::Rect(0, 0, 50, 20), 0, false);
        EXPECT_EQ(b.GetPixelFormat(), format) << "R " << radius;
    }
}

TEST(OuterGlowPainter, AlphaModeTextPixelsReplaceTheGlow) {
    ForBothTextKinds([](auto text, const char* kind) {
        constexpr int kRadius = 3, kX = 1, kY = 1;
        const TRect rect = vcl::Rect(2, 2, 82, 32);
        const int width = rect.Width();
        const int height = rect.Height();
        // The text in (0, 0, W - X, H - Y), its glow text R in from (X, Y), in W x H pictures.
        const Matrix coverage =
            CoverageOf(text, width, height, vcl::Rect(0, 0, width - kX, height - kY), 0);
        const Matrix glowText =
            CoverageOf(text, width, height,
                       vcl::Rect(kX + kRadius, kY + kRadius, width - kRadius, height - kRadius), 0);
        const Matrix glow = GlowOf(glowText, kRadius, 0, 192);
        for (bool onCanvas : {false, true}) {
            TBitmap b;
            Target(b, 86, 36, true, kUntouched);
            auto painter = OuterGlow(kRadius, kX, kY, 0, 192);
            if (onCanvas)
                painter->PaintText(vcl::GetBitmapCanvas(&b), text, rect, 0, true);
            else
                painter->PaintText(&b, text, rect, 0, true);
            int textPixels = 0, glowPixels = 0;
            for (int y = 0; y < 36; ++y) {
                for (int x = 0; x < 86; ++x) {
                    Bgra expected = kUntouched;
                    if (x >= rect.Left && x < rect.Right && y >= rect.Top && y < rect.Bottom) {
                        const int c = coverage[y - rect.Top][x - rect.Left];
                        const int g = glow[y - rect.Top][x - rect.Left];
                        // On a bitmap the glow is painted straight into (L + X, T + Y, R, B);
                        // the strip above and left of it is the text's only.
                        const bool glowed = onCanvas || (x >= rect.Left + kX && y >= rect.Top + kY);
                        if (c != 0)
                            expected = LayerPixel(kTextPixel, c);
                        else if (glowed)
                            expected = LayerPixel(kGlowPixel, g);
                        textPixels += c != 0;
                        glowPixels += c == 0 && g != 0;
                    }
                    ASSERT_EQ(At32(b, x, y), expected)
                        << kind << (onCanvas ? " canvas" : " bitmap") << " at " << x << "," << y;
                }
            }
            EXPECT_GT(textPixels, 50);
            EXPECT_GT(glowPixels, 50);
        }
    });
}

TEST(OuterGlowPainter, OffsetsAndRectanglesReachingOutStayInsideTheTargets) {
    struct Case {
        const char* name;
        int x, y;
        TRect rect;
    } cases[] = {
        {"negative offset", -3, -2, vcl::Rect(0, 0, 60, 24)},
        {"offset beyond the rectangle", 70, 30, vcl::Rect(0, 0, 60, 24)},
        {"rectangle beyond the bitmap", 1, 1, vcl::Rect(-10, -6, 80, 40)},
    };
    for (const Case& c : cases) {
        for (int way = 0; way < 4; ++way) {
            const bool onCanvas = way < 2;
            const bool alpha = way % 2 == 1;
            TBitmap b;
            Target(b, 60, 24, true, {0, 0, 0, 0});
            auto painter = OuterGlow(2, c.x, c.y);
            if (onCanvas)
                painter->PaintText(vcl::GetBitmapCanvas(&b), "Glow Ag", c.rect, 0, alpha);
            else
                painter->PaintText(&b, "Glow Ag", c.rect, 0, alpha);
            if (!alpha)
                continue;
            // Every pixel is the text's, the glow's, or nothing.
            for (int y = 0; y < 24; ++y) {
                for (int x = 0; x < 60; ++x) {
                    Bgra p = At32(b, x, y);
                    const int a = p[3];
                    p[3] = 0;
                    if (a == 0)
                        EXPECT_EQ(p, (Bgra{0, 0, 0, 0})) << c.name;
                    else
                        EXPECT_TRUE(p == kTextPixel || p == kGlowPixel) << c.name;
                }
            }
        }
    }
}

TEST(TextPainters, NullTextDrawsNothing) {
    const std::function<void(TBitmap*, bool)> ways[] = {
        [](TBitmap* b, bool alpha) {
            GetPlainTextPainter()->PaintText(vcl::GetBitmapCanvas(b),
                                             static_cast<const char*>(nullptr),
                                             vcl::Rect(0, 0, 30, 20), 0, alpha);
        },
        [](TBitmap* b, bool alpha) {
            Radiate(2, 0, 255)->PaintText(b, static_cast<const wchar_t*>(nullptr),
                                          vcl::Rect(0, 0, 30, 20), 0, alpha);
        },
        [](TBitmap* b, bool alpha) {
            OuterGlow(3, 1, 1)->PaintText(vcl::GetBitmapCanvas(b),
                                          static_cast<const char*>(nullptr),
                                          vcl::Rect(0, 0, 30, 20), 0, alpha);
        },
        [](TBitmap* b, bool alpha) {
            OuterGlow(3, 0, 0)->PaintText(b, static_cast<const wchar_t*>(nullptr),
                                          vcl::Rect(0, 0, 30, 20), 0, alpha);
        },
    };
    for (const auto& way : ways) {
        for (bool alpha : {false, true}) {
            // Blend mode keeps the picture; alpha mode leaves a transparent rectangle.
            TBitmap b;
            Target(b, 30, 20, alpha, {10, 20, 30, 40});
            way(&b, alpha);
            for (int y = 0; y < 20; ++y) {
                for (int x = 0; x < 30; ++x) {
                    if (alpha)
                        ASSERT_EQ(At32(b, x, y), (Bgra{0, 0, 0, 0})) << x << "," << y;
                    else
                        ASSERT_EQ(At24(b, x, y), (Bgr{10, 20, 30})) << x << "," << y;
                }
            }
        }
    }
}

TEST(TextPainters, SharedPlainPainterOutlivesRelease) {
    TTextPainter* shared = GetPlainTextPainter();
    EXPECT_EQ(GetPlainTextPainter(), shared);
    shared->Release();
    TBitmap b;
    Target(b, 40, 20, true, {0, 0, 0, 0});
    TRect rect = vcl::Rect(0, 0, 0, 0);
    EXPECT_GT(GetPlainTextPainter()->CalcTextRect(vcl::GetBitmapCanvas(&b), L"Ag", rect, 0), 0);
}

TEST(TextPainters, TemporariesLeaveNoHandlesBehind) {
    TBitmap b;
    Target(b, 60, 30, true, {0, 0, 0, 0});
    vcl::GetBitmapCanvas(&b)->GetHandle();
    const int dcs = vcl::LiveHandleCount(vcl::HandleKind::DeviceContext);
    const int objects = vcl::LiveHandleCount(vcl::HandleKind::GdiObject);
    for (bool alpha : {false, true}) {
        for (int radius : {0, 3}) {
            OuterGlow(radius, 1, 1)
                ->PaintText(vcl::GetBitmapCanvas(&b), "Ag", vcl::Rect(0, 0, 60, 30), 0, alpha);
            Filled32(b, 60, 30, {0, 0, 0, 0});
            OuterGlow(radius, 1, 1)->PaintText(&b, L"Ag", vcl::Rect(0, 0, 60, 30), 0, alpha);
            Filled32(b, 60, 30, {0, 0, 0, 0});
        }
    }
    vcl::GetBitmapCanvas(&b)->GetHandle();
    EXPECT_EQ(vcl::LiveHandleCount(vcl::HandleKind::DeviceContext), dcs);
    EXPECT_EQ(vcl::LiveHandleCount(vcl::HandleKind::GdiObject), objects);
}

TEST(OuterGlowPainter, BlendModePlacementsForEveryOffset) {
    // The glow text in (L + X, T + Y, R, B), also when the offset points up and left; the
    // text R in on a canvas, at the top-left on a bitmap, shortened by the offset.
    const TRect rect = vcl::Rect(6, 5, 86, 35);
    for (auto [radius, x, y] : {std::tuple{3, -2, -1}, {2, 4, 3}, {0, -3, 2}}) {
        const TRect glowRect = vcl::Rect(rect.Left + x, rect.Top + y, rect.Right, rect.Bottom);
        for (bool onCanvas : {false, true}) {
            const int inset = onCanvas ? radius : 0;
            const TRect textRect = vcl::Rect(rect.Left + inset, rect.Top + inset,
                                             rect.Right - x - inset, rect.Bottom - y - inset);
            const std::string what = "R " + std::to_string(radius) + ", X " + std::to_string(x) +
                                     (onCanvas ? ", canvas" : ", bitmap");
            TBitmap expected;
            Target(expected, 92, 40, false, {40, 30, 20, 0});
            if (radius != 0) {
                vcl::GetBitmapCanvas(&expected)->GetFont()->SetColor(kGlowColor);
                Radiate(radius, 0, 255)->PaintText(&expected, "Glow", glowRect, 0, false);
                vcl::GetBitmapCanvas(&expected)->GetFont()->SetColor(kTextColor);
            }
            DrawPlainText(vcl::GetBitmapCanvas(&expected), "Glow", textRect, 0);

            TBitmap b;
            Target(b, 92, 40, false, {40, 30, 20, 0});
            auto painter = OuterGlow(radius, x, y);
            if (onCanvas)
                painter->PaintText(vcl::GetBitmapCanvas(&b), "Glow", rect, 0, false);
            else
                painter->PaintText(&b, "Glow", rect, 0, false);
            ExpectSamePixels(b, expected, what);
        }
    }
}

TEST(OuterGlowPainter, CopyModeWithoutRadiusWritesOnlyTheTextRectangle) {
    constexpr int kX = 3, kY = 2;
    const TRect rect = vcl::Rect(2, 2, 62, 26);
    const TRect textRect = vcl::Rect(2, 2, 62 - kX, 26 - kY);
    const Matrix coverage = CoverageOf("Ag", textRect.Width(), textRect.Height(),
                                       vcl::Rect(0, 0, textRect.Width(), textRect.Height()), 0);
    for (bool onCanvas : {false, true}) {
        TBitmap b;
        Target(b, 66, 30, true, kUntouched);
        auto painter = OuterGlow(0, kX, kY);
        if (onCanvas)
            painter->PaintText(vcl::GetBitmapCanvas(&b), "Ag", rect, 0, true);
        else
            painter->PaintText(&b, "Ag", rect, 0, true);
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 66; ++x) {
                const bool inside = x >= textRect.Left && x < textRect.Right && y >= textRect.Top &&
                                    y < textRect.Bottom;
                const Bgra expected =
                    inside ? LayerPixel(kTextPixel, coverage[y - textRect.Top][x - textRect.Left])
                           : kUntouched;
                ASSERT_EQ(At32(b, x, y), expected)
                    << (onCanvas ? "canvas" : "bitmap") << " at " << x << "," << y;
            }
        }
    }
}

TEST(TextPainters, TextOutsideAsciiDrawsItsOwnGlyphs) {
    // UTF-8 text in the font draws what DrawTextW draws for the same characters: neither
    // the bytes read in the ANSI code page nor question marks.
    struct Case {
        const char* utf8;
        const wchar_t* wide;
        const wchar_t* marks; // what a failed conversion would show
    } cases[] = {
        {"Gr\xC3\xB6\xC3\x9F"
         "e",
         L"Gr\u00F6\u00DFe", L"Gr??e"},
        {"\xD0\xA0\xD0\xB5\xD0\xB6\xD0\xB8\xD0\xBC", L"\u0420\u0435\u0436\u0438\u043C", L"?????"},
    };
    const TRect rect = vcl::Rect(0, 0, 90, 24);
    for (const Case& c : cases) {
        const Matrix wanted = CoverageOf(c.wide, 90, 24, rect, 0);
        EXPECT_NE(wanted, CoverageOf(c.marks, 90, 24, rect, 0)) << "the font has no such glyphs";
        EXPECT_NE(wanted, CoverageOf(c.utf8, 90, 24, rect, 0)) << "bytes read as ANSI";

        vcl::TFont font;
        UseCaptionFont(&font, kTextColor);
        TBitmap b;
        Target(b, 90, 24, true, kUntouched);
        GetPlainTextPainter()->PaintText(&b, &font, c.utf8, rect, 0, TTextMode::Copy);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 90; ++x)
                ASSERT_EQ(At32(b, x, y), LayerPixel(kTextPixel, wanted[y][x]))
                    << c.utf8 << " at " << x << "," << y;

        // A glowing caption in blend mode: the UTF-8 and the wide form draw alike, and the
        // measurement agrees with the wide text's.
        TBitmap viaUtf8;
        Target(viaUtf8, 90, 24, false, {0, 0, 0, 0});
        OuterGlow(2, 1, 1)->PaintText(&viaUtf8, &font, c.utf8, rect, DT_CENTER, TTextMode::Blend);
        TBitmap viaWide;
        Target(viaWide, 90, 24, false, {0, 0, 0, 0});
        OuterGlow(2, 1, 1)->PaintText(&viaWide, c.wide, rect, DT_CENTER, false);
        ExpectSamePixels(viaUtf8, viaWide, c.utf8);
        TRect measured = vcl::Rect(0, 0, 0, 0);
        GetPlainTextPainter()->CalcTextRect(vcl::GetBitmapCanvas(&b), c.utf8, measured, 0);
        RECT r{0, 0, 0, 0};
        DrawTextW(vcl::GetBitmapCanvas(&b)->GetHandle(), c.wide, -1, &r, DT_CALCRECT);
        EXPECT_EQ(measured, vcl::Rect(0, 0, r.right, r.bottom)) << c.utf8;
    }
}
