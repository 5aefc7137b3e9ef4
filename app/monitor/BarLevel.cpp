#include "app/monitor/BarLevel.h"

namespace {
// The ends of the table: from here on the bar is empty or full.
constexpr std::int32_t kLowest = -50;
constexpr std::int32_t kHighest = 50;
// The level of 12 degrees, where the stretched upper part of the scale begins.
constexpr std::int64_t kUpperScaleStart = 134;
} // namespace

int LevelFor(std::int32_t value, bool active, int barHeight) {
    if (!active)
        return kAverageLevel;
    if (value < kLowest)
        return 0;
    if (value <= -13)
        return (value - kLowest) * 57 / 38;
    if (value <= -3)
        return value + 69;
    switch (value) {
    case -2:
        return 67;
    case -1:
        return 82;
    case 0:
        return kAverageLevel;
    case 1:
        return 110;
    case 2:
        return 124;
    default:
        break;
    }
    if (value <= 12)
        return value + 122;
    if (value <= kHighest) {
        // 64-bit, so that no picture height can overflow the product; the quotient
        // truncates toward zero.
        const std::int64_t height = barHeight;
        return static_cast<int>(height + (value - kHighest) * (height - kUpperScaleStart) / 38);
    }
    return barHeight;
}
