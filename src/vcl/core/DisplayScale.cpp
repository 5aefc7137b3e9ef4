#include "vcl/core/DisplayScale.h"

#include <cstdlib>

namespace vcl {

TDisplayScale TDisplayScale::ForDpi(int dpi) {
    int nearest = kPercents.front();
    // Compared in DPI x 100, so that no division rounds: a set's distance is
    // |dpi x 100 - percent x 96|.
    long long nearestDistance = -1;
    for (int percent : kPercents) {
        const long long distance = std::llabs(static_cast<long long>(dpi) * 100 -
                                              static_cast<long long>(percent) * kDesignDpi);
        // "<=": halfway between two sets, the later (larger) one wins.
        if (nearestDistance < 0 || distance <= nearestDistance) {
            nearest = percent;
            nearestDistance = distance;
        }
    }
    return TDisplayScale(nearest);
}

TDisplayScale TDisplayScale::ForPercent(int percent) {
    for (int set : kPercents)
        if (set == percent)
            return TDisplayScale(set);
    return TDisplayScale();
}

int TDisplayScale::Scale(int designPixels) const {
    // round(v x p / 100) with halves away from zero, in integers.
    const long long product = static_cast<long long>(std::abs(designPixels)) * m_percent;
    const int magnitude = static_cast<int>((product + 50) / 100);
    return designPixels < 0 ? -magnitude : magnitude;
}

std::string TDisplayScale::GetPictureFolder() const {
    if (IsDesign())
        return {};
    return std::to_string(m_percent) + "\\";
}

} // namespace vcl
