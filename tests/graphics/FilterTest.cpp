#include "gui/Painter/OuterGlowFilterFactory.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace gs;

namespace {

using Matrix = std::vector<std::vector<int>>;

Matrix KernelOf(const NeighborWeightedFilter& filter) {
    const int n = 2 * filter.GetRowRadius() + 1;
    Matrix m(n, std::vector<int>(n));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            m[i][j] = filter.GetKernel()[i][j];
    return m;
}

Matrix MiddleRow(const Matrix& m) {
    return {m[m.size() / 2]};
}

PlaneHolder PlaneFrom(const Matrix& values) {
    const int rows = static_cast<int>(values.size());
    const int columns = static_cast<int>(values[0].size());
    PlaneHolder plane(rows, columns);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j)
            plane[i][j] = values[i][j];
    return plane;
}

} // namespace

TEST(OuterGlowKernel, Shapes) {
    struct Case {
        const char* name;
        int radius;
        float spread;
        float opacity;
        bool middleRowOnly;
        Matrix expected;
    } cases[] = {
        {"quadratic fall-off",
         2,
         0.0f,
         1.0f,
         false,
         {{0, 0, 0, 0, 0},
          {0, 21, 64, 21, 0},
          {0, 64, 256, 64, 0},
          {0, 21, 64, 21, 0},
          {0, 0, 0, 0, 0}}},
        {"full spread is a hard disc",
         2,
         1.0f,
         1.0f,
         false,
         {{0, 0, 256, 0, 0},
          {0, 256, 256, 256, 0},
          {256, 256, 256, 256, 256},
          {0, 256, 256, 256, 0},
          {0, 0, 256, 0, 0}}},
        {"radius 0 scales by opacity", 0, 0.0f, 192.0f / 255.0f, false, {{192}}},
        {"radius 3 at opacity 192/255",
         3,
         0.0f,
         192.0f / 255.0f,
         true,
         {{0, 21, 85, 192, 85, 21, 0}}},
    };
    for (const Case& c : cases) {
        OuterGlowFilterFactory factory;
        factory.SetSpread(c.spread);
        factory.SetOpacity(c.opacity);
        const Matrix kernel = KernelOf(*factory.CreateFilter(c.radius, c.radius));
        EXPECT_EQ(c.middleRowOnly ? MiddleRow(kernel) : kernel, c.expected) << c.name;
    }
}

TEST(OuterGlowFilter, SinglePointGrowsIntoASoftDisc) {
    Matrix input(5, std::vector<int>(5, 0));
    input[2][2] = 255;
    PlaneHolder source = PlaneFrom(input);
    PlaneHolder target(5, 5);
    OuterGlowFilterFactory factory;
    NeighborWeightedFilter* filter = factory.CreateFilter(2, 2);
    ApplyFilter(*filter, source.Get(), 0, 0, 5, 5, target.Get(), 0, 0);
    EXPECT_EQ(target[2][2], 255);
    EXPECT_EQ(target[2][3], 63);
    EXPECT_EQ(target[3][3], 20);
    EXPECT_EQ(target[2][4], 0);
    factory.ReleaseFilter(filter);
}

TEST(OuterGlowFilter, NeighboursOutsideTheRegionAreLeftOut) {
    // A 3 x 3 region at (1, 1) of a 5 x 5 plane: the bright value at (0, 0) lies outside the
    // region, so it does not reach the region's corner.
    Matrix input(5, std::vector<int>(5, 0));
    input[0][0] = 255;
    input[1][1] = 100;
    PlaneHolder source = PlaneFrom(input);
    OuterGlowFilterFactory factory;
    const NeighborWeightedFilter* filter = factory.CreateFilter(1, 1);
    EXPECT_EQ(filter->Apply(source.Get(), 1, 1, 3, 3, 0, 0), 100);
    // At the plane's own edge nothing outside the plane is read.
    EXPECT_EQ(filter->Apply(source.Get(), 0, 0, 5, 5, 0, 0), 255);
    EXPECT_EQ(filter->Apply(source.Get(), 0, 0, 5, 5, 4, 4), 0);
}

// The row-wise region pass must give exactly what one Apply per position gives.
TEST(OuterGlowFilter, RegionPassEqualsPerPositionApply) {
    std::mt19937 random(20261215);
    for (int round = 0; round < 40; ++round) {
        const int radius = static_cast<int>(random() % 6);
        const int rows = 1 + static_cast<int>(random() % 20);
        const int columns = 1 + static_cast<int>(random() % 30);
        const int r0 = static_cast<int>(random() % 3);
        const int c0 = static_cast<int>(random() % 3);
        PlaneHolder source(rows + r0, columns + c0);
        for (int i = 0; i < rows + r0; ++i)
            for (int j = 0; j < columns + c0; ++j)
                source[i][j] = random() % 3 == 0 ? static_cast<int>(random() % 256) : 0;

        OuterGlowFilterFactory factory;
        factory.SetSpread(static_cast<float>(random() % 5) / 4.0f);
        factory.SetOpacity(static_cast<float>(1 + random() % 255) / 255.0f);
        const NeighborWeightedFilter* filter = factory.CreateFilter(radius, radius);

        PlaneHolder fast(rows, columns);
        filter->ApplyToRegion(source.Get(), r0, c0, rows, columns, fast.Get(), 0, 0);
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < columns; ++j)
                ASSERT_EQ(fast[i][j], filter->Apply(source.Get(), r0, c0, rows, columns, i, j))
                    << "round " << round << " at " << i << "," << j;
    }
}

TEST(OuterGlowFilterFactory, KeepsItsFilterUntilSpreadOpacityOrRadiusChange) {
    OuterGlowFilterFactory factory;
    factory.SetOpacity(0.5f);
    NeighborWeightedFilter* first = factory.CreateFilter(2, 2);
    factory.SetOpacity(0.5f);
    factory.SetSpread(0.0f);
    EXPECT_EQ(factory.CreateFilter(2, 2), first);

    factory.ReleaseFilter(first); // the kept filter survives its release
    EXPECT_EQ(factory.CreateFilter(2, 2)->GetKernel()[2][2], 128);

    factory.SetOpacity(1.0f);
    EXPECT_EQ(factory.CreateFilter(2, 2)->GetKernel()[2][2], 256);

    // Another radius gets a filter of its own size.
    EXPECT_EQ(factory.CreateFilter(3, 3)->GetRowRadius(), 3);
}

TEST(OuterGlowFilterFactory, ReleaseFreesFiltersItDoesNotKeep) {
    OuterGlowFilterFactory factory;
    factory.ReleaseFilter(factory.BuildFilter(1).release()); // freed: LeakSanitizer would tell
    factory.ReleaseFilter(nullptr);
}
