#include "app/monitor/LayoutGeometry.h"

namespace {

LayoutGeometry FromTable(const layout::MainLayout& table) {
    return {table.width, table.phaseTitleLeft, table.barRowRight};
}

} // namespace

LayoutGeometry GetLayoutGeometry(gs::LayoutSize size) {
    switch (size) {
    case gs::LayoutSize::Large:
        return FromTable(layout::kLarge);
    case gs::LayoutSize::Medium:
        return FromTable(layout::kMedium);
    case gs::LayoutSize::Small:
        break;
    }
    return FromTable(layout::kSmall);
}

int GetBarLeft(int slot, int barCount, int barRowRight) {
    if (barCount < 2)
        return kFirstBarLeft;
    return kFirstBarLeft + ((barRowRight - kFirstBarLeft) * slot) / (barCount - 1);
}

ModeControlPlaces GetModeControlPlaces(int backgroundWidth) {
    return {{backgroundWidth - layout::kPerformanceRadioFromRight, layout::kRadioTop},
            {backgroundWidth - layout::kPowerSavingRadioFromRight, layout::kRadioTop},
            {backgroundWidth - layout::kPerformanceCaptionFromRight, layout::kCaptionTop},
            {backgroundWidth - layout::kPowerSavingCaptionFromRight, layout::kCaptionTop}};
}
