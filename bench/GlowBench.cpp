// The glow filter on a caption-sized coverage plane (256 x 32), against one Apply per
// position as the filter defines it.

#include "gui/Painter/OuterGlowFilterFactory.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

constexpr int kRows = 32;
constexpr int kColumns = 256;

// Something like rendered text: runs of full coverage with soft edges, gaps between.
gs::PlaneHolder MakeCoverage() {
    std::mt19937 random(256);
    gs::PlaneHolder plane(kRows, kColumns);
    for (int i = 0; i < kRows; ++i)
        for (int j = 0; j < kColumns; ++j) {
            const bool ink = i > 6 && i < 26 && (j / 3) % 4 != 0;
            plane[i][j] = ink ? static_cast<int>(128 + random() % 128) : 0;
        }
    return plane;
}

void Reference(const gs::NeighborWeightedFilter& filter, gs::IntensityPlane source,
               gs::IntensityPlane target) {
    for (int i = 0; i < kRows; ++i)
        for (int j = 0; j < kColumns; ++j)
            target[i][j] = filter.Apply(source, 0, 0, kRows, kColumns, i, j);
}

void CheckSameResult(const gs::NeighborWeightedFilter& filter, gs::IntensityPlane source) {
    gs::PlaneHolder ours(kRows, kColumns), reference(kRows, kColumns);
    gs::ApplyFilter(filter, source, 0, 0, kRows, kColumns, ours.Get(), 0, 0);
    Reference(filter, source, reference.Get());
    for (int i = 0; i < kRows; ++i)
        for (int j = 0; j < kColumns; ++j)
            if (ours[i][j] != reference[i][j]) {
                std::fprintf(stderr, "the glow filter differs from the reference at %d,%d\n", i, j);
                std::exit(1);
            }
}

// The filter and planes both variants run on.
struct GlowSetup {
    explicit GlowSetup(int radius) {
        factory.SetOpacity(0.75f);
        filter = factory.CreateFilter(radius, radius);
    }
    gs::OuterGlowFilterFactory factory;
    const gs::NeighborWeightedFilter* filter = nullptr;
    gs::PlaneHolder source = MakeCoverage();
    gs::PlaneHolder target{kRows, kColumns};
};

void BM_Glow_Ours(benchmark::State& state) {
    GlowSetup glow(static_cast<int>(state.range(0)));
    CheckSameResult(*glow.filter, glow.source.Get());
    for (auto _ : state) {
        gs::ApplyFilter(*glow.filter, glow.source.Get(), 0, 0, kRows, kColumns, glow.target.Get(),
                        0, 0);
        benchmark::DoNotOptimize(glow.target[0][0]);
    }
}

void BM_Glow_Reference(benchmark::State& state) {
    GlowSetup glow(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Reference(*glow.filter, glow.source.Get(), glow.target.Get());
        benchmark::DoNotOptimize(glow.target[0][0]);
    }
}

} // namespace

BENCHMARK(BM_Glow_Reference)
    ->Name("Glow_256x32_r3/Reference")
    ->Arg(3)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Glow_Ours)->Name("Glow_256x32_r3/Ours")->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Glow_Reference)
    ->Name("Glow_256x32_r5/Reference")
    ->Arg(5)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Glow_Ours)->Name("Glow_256x32_r5/Ours")->Arg(5)->Unit(benchmark::kMicrosecond);
