#include "gui/Painter/OuterGlowFilterFactory.h"

#include "rtl/Assert.h"

#include <cmath>

namespace gs {

namespace {
constexpr int kDivisor = 256;
}

void OuterGlowFilterFactory::SetSpread(float spread) {
    if (spread == m_spread)
        return;
    m_spread = spread;
    m_cached.reset();
}

void OuterGlowFilterFactory::SetOpacity(float opacity) {
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    m_cached.reset();
}

NeighborWeightedFilter* OuterGlowFilterFactory::CreateFilter(int rowRadius, int colRadius) {
    const int r = rowRadius;
    const int c = colRadius;
    KV_ASSERT(r == c, "r == c", "src\\gui\\Painter\\TextPainter");
    // A kept filter built for another radius would draw a glow of the wrong size.
    if (m_cached && m_cached->GetRowRadius() != r)
        m_cached.reset();
    if (!m_cached)
        m_cached = BuildFilter(static_cast<unsigned>(r));
    return m_cached.get();
}

void OuterGlowFilterFactory::ReleaseFilter(NeighborWeightedFilter* filter) {
    if (filter != nullptr && filter != m_cached.get())
        delete filter;
}

std::int32_t OuterGlowFilterFactory::FullWeight() const {
    return static_cast<std::int32_t>(256.0L * m_opacity);
}

std::unique_ptr<NeighborWeightedFilter> OuterGlowFilterFactory::BuildFilter(unsigned radius) const {
    const int r = static_cast<int>(radius);
    const int n = 2 * r + 1;
    PlaneHolder kernel(n, n);
    if (r == 0)
        kernel[0][0] = FullWeight();
    else
        FillKernel(kernel.Get(), r);
    const IntensityPlane plane = kernel.Get();
    auto filter = std::make_unique<NeighborWeightedFilter>(plane, r, r, kDivisor);
    kernel.Release();
    return filter;
}

void OuterGlowFilterFactory::FillKernel(IntensityPlane kernel, int radius) const {
    const int n = 2 * radius + 1;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const int d2 = (i - radius) * (i - radius) + (j - radius) * (j - radius);
            // The distance in units of the radius.
            const double t = std::sqrt(static_cast<double>(d2)) / radius;
            std::int32_t weight = 0;
            if (t <= m_spread) {
                weight = FullWeight();
            } else if (t < 1.0) {
                // (1 - t)^2 / (1 - spread) * 256 * opacity, left to right in extended
                // precision. Just outside the spread this starts at (1 - spread) of the
                // full weight, so a spread above 0 leaves a step at its edge.
                long double w = 1.0L - t;
                w *= 1.0L - t;
                w /= 1.0L - static_cast<long double>(m_spread);
                w *= 256.0L;
                w *= static_cast<long double>(m_opacity);
                weight = static_cast<std::int32_t>(w);
            }
            kernel[i][j] = weight;
        }
    }
}

} // namespace gs
