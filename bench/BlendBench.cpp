// BlendLayer over a large main window background (800 x 347), against a plain loop that
// works out the same arithmetic pixel by pixel.

#include "gui/graphics/image.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 347;
constexpr int kOpacity = 200;

void MakeInputs(vcl::TBitmap& background, vcl::TBitmap& layer) {
    std::mt19937 random(347);
    background.SetPixelFormat(vcl::pf24bit);
    background.SetSize(kWidth, kHeight);
    layer.SetPixelFormat(vcl::pf32bit);
    layer.SetSize(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth * 3; ++x)
            background.ScanLine(y)[x] = static_cast<std::uint8_t>(random());
        // Like a picture of lines and glows: runs of transparent, opaque and soft pixels.
        unsigned kind = 0;
        for (int x = 0; x < kWidth; ++x) {
            std::uint8_t* p = layer.ScanLine(y) + 4 * x;
            if (x % 16 == 0)
                kind = random() % 4;
            p[3] = kind == 0 ? 255 : kind == 1 ? static_cast<std::uint8_t>(random()) : 0;
            for (int c = 0; c < 3; ++c)
                p[c] = p[3] ? static_cast<std::uint8_t>(random()) : 0;
        }
    }
}

void ReferenceBlend(vcl::TBitmap& background, const vcl::TBitmap& layer, int opacity) {
    constexpr long double kOneOver255 = 1.0L / 255.0L;
    const double o = static_cast<double>(opacity * kOneOver255);
    for (int y = 0; y < kHeight; ++y) {
        const std::uint8_t* s = layer.ScanLine(y);
        std::uint8_t* d = background.ScanLine(y);
        for (int x = 0; x < kWidth; ++x) {
            const double a = static_cast<double>(s[4 * x + 3] * kOneOver255);
            // The weight is formed in extended precision, then rounded, like every other step.
            const double c = static_cast<double>(static_cast<long double>(o) * a);
            const double k = 1.0 - a;
            for (int ch = 0; ch < 3; ++ch) {
                d[3 * x + ch] =
                    static_cast<std::uint8_t>(static_cast<long double>(s[4 * x + ch]) * c +
                                              static_cast<long double>(d[3 * x + ch]) * k);
            }
        }
    }
}

void CheckSameResult() {
    vcl::TBitmap ours, reference, layer;
    MakeInputs(ours, layer);
    reference.Assign(&ours);
    gs::BlendWholeLayer(&ours, &layer, kOpacity);
    ReferenceBlend(reference, layer, kOpacity);
    for (int y = 0; y < kHeight; ++y) {
        if (std::memcmp(ours.ScanLine(y), reference.ScanLine(y), 3 * kWidth) != 0) {
            std::fprintf(stderr, "BlendLayer differs from the reference in row %d\n", y);
            std::exit(1);
        }
    }
}

void BM_BlendLayer_Ours(benchmark::State& state) {
    CheckSameResult();
    vcl::TBitmap background, layer;
    MakeInputs(background, layer);
    for (auto _ : state) {
        gs::BlendWholeLayer(&background, &layer, kOpacity);
        benchmark::DoNotOptimize(background.ScanLine(0));
    }
}

void BM_BlendLayer_Reference(benchmark::State& state) {
    vcl::TBitmap background, layer;
    MakeInputs(background, layer);
    for (auto _ : state) {
        ReferenceBlend(background, layer, kOpacity);
        benchmark::DoNotOptimize(background.ScanLine(0));
    }
}

} // namespace

BENCHMARK(BM_BlendLayer_Reference)
    ->Name("BlendLayer_800x347/Reference")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlendLayer_Ours)->Name("BlendLayer_800x347/Ours")->Unit(benchmark::kMicrosecond);
