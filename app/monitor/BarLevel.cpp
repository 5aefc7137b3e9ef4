#include "app/monitor/BarLevel.h"

#include <cstdlib>

namespace {

// The level on the straight line through two anchors, measured from the one farther from
// the average. 64-bit, so that no picture height can overflow the product; the quotient
// truncates toward zero.
int Interpolate(std::int32_t value, layout::LevelAnchor low, layout::LevelAnchor high) {
    const layout::LevelAnchor from =
        std::abs(low.deviation) > std::abs(high.deviation) ? low : high;
    const std::int64_t rise = std::int64_t{high.level} - low.level;
    return static_cast<int>(from.level + (std::int64_t{value} - from.deviation) * rise /
                                             (std::int64_t{high.deviation} - low.deviation));
}

} // namespace

int LevelFor(std::int32_t value, bool active, int barHeight) {
    if (!active)
        return kAverageLevel;
    const auto& anchors = layout::kLevelAnchors;
    if (value < anchors.front().deviation)
        return anchors.front().level;
    for (std::size_t i = 1; i < anchors.size(); ++i) {
        if (value <= anchors[i].deviation)
            return Interpolate(value, anchors[i - 1], anchors[i]);
    }
    if (value <= layout::kFullDeviation)
        return Interpolate(value, anchors.back(), {layout::kFullDeviation, barHeight});
    return barHeight;
}

int LevelFor(std::int32_t value, bool active, int barHeight, const vcl::TDisplayScale& scale) {
    if (scale.IsDesign())
        return LevelFor(value, active, barHeight);
    const int percent = scale.GetPercent();
    const int designHeight = (barHeight * 100 + percent / 2) / percent;
    return scale.Scale(LevelFor(value, active, designHeight));
}
