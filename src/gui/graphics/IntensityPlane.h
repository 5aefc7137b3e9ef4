#pragma once
// A rows x columns matrix of 32-bit values: an array of row pointers, each row allocated
// on its own; plane[i][j] is row i, column j. The plane does not know its size: whoever
// holds one passes rows and columns along. Glow code fills planes with coverage and
// alpha values (0-255).

#include <cstdint>
#include <utility>

namespace gs {

using IntensityPlane = std::int32_t**;

// Allocates the row pointers and then each row; the contents are undefined.
IntensityPlane AllocPlane(int rows, int columns);

// Frees the given number of rows and then the row pointers. A null plane is ignored.
void FreePlane(IntensityPlane plane, int rows);

// Owns one plane and frees it when it goes.
class PlaneHolder {
public:
    PlaneHolder() = default;
    PlaneHolder(int rows, int columns) : m_plane(AllocPlane(rows, columns)), m_rows(rows) {}
    // Takes over a plane that AllocPlane made with this many rows.
    PlaneHolder(IntensityPlane plane, int rows) : m_plane(plane), m_rows(rows) {}
    ~PlaneHolder() { FreePlane(m_plane, m_rows); }

    PlaneHolder(PlaneHolder&& other) noexcept
        : m_plane(std::exchange(other.m_plane, nullptr)), m_rows(std::exchange(other.m_rows, 0)) {}
    PlaneHolder& operator=(PlaneHolder&& other) noexcept {
        std::swap(m_plane, other.m_plane);
        std::swap(m_rows, other.m_rows);
        return *this;
    }
    PlaneHolder(const PlaneHolder&) = delete;
    PlaneHolder& operator=(const PlaneHolder&) = delete;

    IntensityPlane Get() const { return m_plane; }
    int Rows() const { return m_rows; }
    std::int32_t* operator[](int row) const { return m_plane[row]; }

    // Gives the plane up to a new owner.
    IntensityPlane Release() {
        m_rows = 0;
        return std::exchange(m_plane, nullptr);
    }

private:
    IntensityPlane m_plane = nullptr;
    int m_rows = 0;
};

} // namespace gs
