// The pixel work of one glowing mode caption (184 x 17, radius 2, full spread), as its
// label paints it: the coverage mask read as luminance, the glow filter, the glow colour
// with the glow as alpha, and the layer blended onto a 24-bit copy of the background. The
// DrawText calls and the copies to and from the window are left out (they need GDI; the
// Windows program glow_label_timing times the whole paint).

#include "gui/Painter/OuterGlowFilterFactory.h"
#include "gui/graphics/image.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

constexpr int kWidth = 184;
constexpr int kHeight = 17;
constexpr int kRadius = 2;

// A white-on-black mask that looks like a line of bold text R pixels in from the edges.
void MakeMask(vcl::TBitmap& mask) {
    mask.SetPixelFormat(vcl::pf32bit);
    mask.SetSize(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        std::uint8_t* p = mask.ScanLine(y);
        for (int x = 0; x < kWidth; ++x, p += 4) {
            const bool inText = y >= kRadius + 2 && y < kHeight - kRadius - 2 && x >= kRadius &&
                                x < kWidth - kRadius;
            const int phase = x % 7;
            const int v = !inText ? 0 : phase < 2 ? 255 : phase == 2 ? 128 : phase == 6 ? 64 : 0;
            p[0] = p[1] = p[2] = static_cast<std::uint8_t>(v);
            p[3] = 0;
        }
    }
}

void BM_ModeCaptionGlowPixels(benchmark::State& state) {
    vcl::TBitmap source;
    MakeMask(source);
    vcl::TBitmap background;
    background.SetPixelFormat(vcl::pf24bit);
    background.SetSize(kWidth, kHeight);
    gs::OuterGlowFilterFactory factory;
    const vcl::TRect all = vcl::Rect(0, 0, kWidth, kHeight);
    for (auto _ : state) {
        vcl::TBitmap mask;
        mask.Assign(&source);
        // What the painter does between DrawText and the copy back to the canvas.
        gs::PlaneHolder coverage(gs::LuminancePlane(&mask, all), kHeight);
        gs::PlaneHolder glow(kHeight, kWidth);
        factory.SetSpread(1.0f);
        factory.SetOpacity(1.0f);
        gs::NeighborWeightedFilter* filter = factory.CreateFilter(kRadius, kRadius);
        gs::ApplyFilter(*filter, coverage.Get(), 0, 0, kHeight, kWidth, glow.Get(), 0, 0);
        factory.ReleaseFilter(filter);
        for (int y = 0; y < kHeight; ++y) {
            std::uint8_t* p = mask.ScanLine(y);
            for (int x = 0; x < kWidth; ++x, p += 4) {
                p[0] = 185;
                p[1] = 96;
                p[2] = 39;
            }
        }
        gs::ApplyAlphaPlane(&mask, all, glow.Get());
        gs::BlendLayer(&background, all, &mask, vcl::Point(0, 0), 255);
        benchmark::DoNotOptimize(background.ScanLine(0)[0]);
    }
}
BENCHMARK(BM_ModeCaptionGlowPixels);

} // namespace
