#include "app/monitor/ViewChoices.h"

#include "app/monitor/LayoutGeometry.h"

ViewChoices GetViewChoices(gs::LayoutSize size) {
    const layout::MainLayout& table = GetMainLayout(size);
    return {table.closeLeft, table.bigFigureFile, table.phasePictureLeft, table.averageLineFile,
            table.marginLineFile};
}
