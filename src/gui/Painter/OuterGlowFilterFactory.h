#pragma once
// The glow kernel: full weight 256 x opacity within spread x radius of the centre, then a
// quadratic fall-off to 0 at the radius. The factory keeps the last filter it built and
// hands it out again while spread, opacity and radius stay the same; the painter sets
// spread and opacity before every draw, and equal values do not rebuild.

#include "gui/Painter/FilterFactory.h"

#include <memory>

namespace gs {

class OuterGlowFilterFactory : public FilterFactory {
public:
    OuterGlowFilterFactory() = default;

    float GetSpread() const { return m_spread; }
    float GetOpacity() const { return m_opacity; }
    // A different value drops the kept filter; an equal one changes nothing.
    void SetSpread(float spread);
    void SetOpacity(float opacity);

    // The rows and columns radii must be equal. The factory keeps the result: the caller
    // hands it back with ReleaseFilter and does not free it.
    NeighborWeightedFilter* CreateFilter(int rowRadius, int colRadius) override;
    // Frees a filter unless it is the one the factory keeps.
    void ReleaseFilter(NeighborWeightedFilter* filter) override;

    // A new filter for the radius with the present spread and opacity.
    std::unique_ptr<NeighborWeightedFilter> BuildFilter(unsigned radius) const;

private:
    void FillKernel(IntensityPlane kernel, int radius) const;
    std::int32_t FullWeight() const;

    float m_spread = 0.0f;
    float m_opacity = 1.0f;
    std::unique_ptr<NeighborWeightedFilter> m_cached;
};

} // namespace gs
