#pragma once
// Makes filters for a radius. A filter obtained from CreateFilter goes back through
// ReleaseFilter, which knows whether the factory keeps it.

#include "gui/Painter/NeighborWeightedFilter.h"

namespace gs {

class FilterFactory {
public:
    virtual ~FilterFactory() = default;
    virtual NeighborWeightedFilter* CreateFilter(int rowRadius, int colRadius) = 0;
    virtual void ReleaseFilter(NeighborWeightedFilter* filter) = 0;
};

} // namespace gs
