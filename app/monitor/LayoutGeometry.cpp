#include "app/monitor/LayoutGeometry.h"

const layout::MainLayout& GetMainLayout(gs::LayoutSize size) {
    switch (size) {
    case gs::LayoutSize::Large:
        return layout::kLarge;
    case gs::LayoutSize::Medium:
        return layout::kMedium;
    case gs::LayoutSize::Small:
        break;
    }
    return layout::kSmall;
}

LayoutGeometry GetLayoutGeometry(gs::LayoutSize size) {
    const layout::MainLayout& table = GetMainLayout(size);
    return {table.width, table.phaseTitleLeft, table.barRowRight};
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
