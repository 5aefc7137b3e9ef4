#include "app/monitor/ViewChoices.h"

namespace {

ViewChoices FromTable(const layout::MainLayout& table) {
    return {table.closeLeft, table.bigFigureFile, table.phasePictureLeft, table.averageLineFile,
            table.marginLineFile};
}

} // namespace

ViewChoices GetViewChoices(gs::LayoutSize size) {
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
