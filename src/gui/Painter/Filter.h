#pragma once
// A neighbourhood filter over an intensity plane, and ApplyFilter that runs one over a
// region: target[tr + i][tc + j] = filter.Apply(source, r0, c0, rows, columns, i, j).

#include "gui/graphics/IntensityPlane.h"

#include <cstdint>

namespace gs {

class Filter {
public:
    virtual ~Filter() = default;

    // The output for position (i, j) of the rows x columns region whose top-left element is
    // source[r0][c0].
    virtual std::int32_t Apply(IntensityPlane source, int r0, int c0, int rows, int columns, int i,
                               int j) const = 0;

    // Apply for every position of the region, written into the target from (tr, tc). A
    // filter may do this faster than one Apply per position; the values must be the same.
    virtual void ApplyToRegion(IntensityPlane source, int r0, int c0, int rows, int columns,
                               IntensityPlane target, int tr, int tc) const;
};

void ApplyFilter(const Filter& filter, IntensityPlane source, int r0, int c0, int rows, int columns,
                 IntensityPlane target, int tr, int tc);

} // namespace gs
