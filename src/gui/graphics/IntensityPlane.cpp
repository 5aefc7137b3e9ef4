#include "gui/graphics/IntensityPlane.h"

namespace gs {

IntensityPlane AllocPlane(int rows, int columns) {
    IntensityPlane plane = new std::int32_t*[static_cast<std::size_t>(rows)]();
    try {
        for (int i = 0; i < rows; ++i)
            plane[i] = new std::int32_t[static_cast<std::size_t>(columns)];
    } catch (...) {
        // The rows made so far are freed; the unset ones are null.
        for (int i = 0; i < rows; ++i)
            delete[] plane[i];
        delete[] plane;
        throw;
    }
    return plane;
}

void FreePlane(IntensityPlane plane, int rows) {
    if (plane == nullptr)
        return;
    for (int i = 0; i < rows; ++i)
        delete[] plane[i];
    delete[] plane;
}

} // namespace gs
