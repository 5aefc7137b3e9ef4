#pragma once
// A weighted maximum over a neighbourhood (a grey-scale dilation): each output is the
// largest neighbour value times its kernel weight, divided by the divisor. Neighbours
// outside the region are left out. The glow grows and softens a coverage mask this way:
// a pixel's glow is decided by its strongest weighted neighbour.

#include "gui/Painter/Filter.h"

namespace gs {

class NeighborWeightedFilter : public Filter {
public:
    // Takes over the kernel: (2 * rowRadius + 1) rows x (2 * colRadius + 1) columns, centre
    // [rowRadius][colRadius].
    NeighborWeightedFilter(IntensityPlane kernel, int rowRadius, int colRadius, int divisor);

    std::int32_t Apply(IntensityPlane source, int r0, int c0, int rows, int columns, int i,
                       int j) const override;
    void ApplyToRegion(IntensityPlane source, int r0, int c0, int rows, int columns,
                       IntensityPlane target, int tr, int tc) const override;

    IntensityPlane GetKernel() const { return m_kernel.Get(); }
    int GetDivisor() const { return m_divisor; }
    int GetRowRadius() const { return m_rowRadius; }
    int GetColRadius() const { return m_colRadius; }

private:
    PlaneHolder m_kernel;
    int m_divisor;
    int m_rowRadius;
    int m_colRadius;
};

} // namespace gs
