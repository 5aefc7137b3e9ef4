#include "gui/Painter/Filter.h"

namespace gs {

void Filter::ApplyToRegion(IntensityPlane source, int r0, int c0, int rows, int columns,
                           IntensityPlane target, int tr, int tc) const {
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j)
            target[tr + i][tc + j] = Apply(source, r0, c0, rows, columns, i, j);
    }
}

void ApplyFilter(const Filter& filter, IntensityPlane source, int r0, int c0, int rows, int columns,
                 IntensityPlane target, int tr, int tc) {
    filter.ApplyToRegion(source, r0, c0, rows, columns, target, tr, tc);
}

} // namespace gs
