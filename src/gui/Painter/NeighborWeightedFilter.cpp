#include "gui/Painter/NeighborWeightedFilter.h"

#include <algorithm>
#include <vector>

namespace gs {

NeighborWeightedFilter::NeighborWeightedFilter(IntensityPlane kernel, int rowRadius, int colRadius,
                                               int divisor)
    : m_kernel(kernel, 2 * rowRadius + 1), m_divisor(divisor), m_rowRadius(rowRadius),
      m_colRadius(colRadius) {}

std::int32_t NeighborWeightedFilter::Apply(IntensityPlane source, int r0, int c0, int rows,
                                           int columns, int i, int j) const {
    std::int32_t best = 0;
    for (int di = -m_rowRadius; di <= m_rowRadius; ++di) {
        for (int dj = -m_colRadius; dj <= m_colRadius; ++dj) {
            if (i + di < 0 || j + dj < 0 || i + di >= rows || j + dj >= columns)
                continue;
            const std::int32_t v =
                source[r0 + i + di][c0 + j + dj] * m_kernel[m_rowRadius + di][m_colRadius + dj];
            if (v > best)
                best = v;
        }
    }
    return best / m_divisor;
}

// The same maximum, taken the other way round: for each non-zero weight, one pass over the
// region's rows with that neighbour offset. The maximum does not depend on the order in
// which candidates come, so the values equal Apply's, while the inner loop runs straight
// along a row with no bounds tests. A zero weight gives 0, which never beats the start
// value 0, so it is left out.
void NeighborWeightedFilter::ApplyToRegion(IntensityPlane source, int r0, int c0, int rows,
                                           int columns, IntensityPlane target, int tr,
                                           int tc) const {
    if (rows <= 0 || columns <= 0)
        return;
    std::vector<std::int32_t> best(static_cast<std::size_t>(rows) * columns, 0);
    for (int di = -m_rowRadius; di <= m_rowRadius; ++di) {
        const int firstRow = std::max(0, -di);
        const int endRow = std::min(rows, rows - di);
        for (int dj = -m_colRadius; dj <= m_colRadius; ++dj) {
            const std::int32_t weight = m_kernel[m_rowRadius + di][m_colRadius + dj];
            if (weight == 0)
                continue;
            const int firstColumn = std::max(0, -dj);
            const int endColumn = std::min(columns, columns - dj);
            for (int i = firstRow; i < endRow; ++i) {
                const std::int32_t* in = source[r0 + i + di] + c0 + dj;
                std::int32_t* out = best.data() + static_cast<std::size_t>(i) * columns;
                for (int j = firstColumn; j < endColumn; ++j)
                    out[j] = std::max(out[j], in[j] * weight);
            }
        }
    }
    // The maximum is never negative, so for a power-of-two divisor a shift truncates just
    // as the division does, and lets the loop run in vector registers.
    const bool powerOfTwo = m_divisor > 0 && (m_divisor & (m_divisor - 1)) == 0;
    const int shift = powerOfTwo ? __builtin_ctz(static_cast<unsigned>(m_divisor)) : 0;
    for (int i = 0; i < rows; ++i) {
        const std::int32_t* in = best.data() + static_cast<std::size_t>(i) * columns;
        std::int32_t* out = target[tr + i] + tc;
        if (powerOfTwo) {
            for (int j = 0; j < columns; ++j)
                out[j] = in[j] >> shift;
        } else {
            for (int j = 0; j < columns; ++j)
                out[j] = in[j] / m_divisor;
        }
    }
}

} // namespace gs
