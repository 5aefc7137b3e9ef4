// The growth judge over tables of readings: what counts as growth and what does not.

#include "GrowthJudge.h"

#include <gtest/gtest.h>

using measure::FindGrowth;
using measure::Growth;
using measure::kUnknown;
using measure::Series;

TEST(GrowthJudge, OneSeriesAgainstItsFirstReading) {
    struct Case {
        const char* name;
        std::int64_t allowance;
        std::vector<std::int64_t> readings;
        bool grew;
        std::size_t reading;
        std::int64_t value;
    } cases[] = {
        {"flat", 0, {40, 40, 40, 40}, false, 0, 0},
        {"one handle more at the end", 0, {40, 40, 40, 41}, true, 3, 41},
        {"one handle more, then back", 0, {40, 41, 40, 40}, true, 1, 41},
        {"falling is no growth", 0, {40, 39, 35, 30}, false, 0, 0},
        {"up to the allowance", 4096, {100000, 104096, 102000, 104096}, false, 0, 0},
        {"one byte past the allowance", 4096, {100000, 104096, 104097}, true, 2, 104097},
        {"the first past the allowance is reported", 10, {0, 11, 50, 90}, true, 1, 11},
        {"a slow climb within the allowance", 100, {0, 20, 40, 60, 80, 100}, false, 0, 0},
        {"a slow climb past it", 100, {0, 30, 60, 90, 120}, true, 4, 120},
        {"the warm-up reading is the baseline, however high", 0, {90, 60, 70, 90}, false, 0, 0},
        {"unknown readings are passed over", 0, {kUnknown, 40, kUnknown, 40}, false, 0, 0},
        {"the first known reading is the baseline", 0, {kUnknown, 40, 41}, true, 2, 41},
        {"nothing known", 0, {kUnknown, kUnknown}, false, 0, 0},
        {"a single reading", 0, {40}, false, 0, 0},
        {"no reading", 0, {}, false, 0, 0},
    };
    for (const Case& c : cases) {
        const std::vector<Growth> grown = FindGrowth({Series{"figure", c.allowance, c.readings}});
        ASSERT_EQ(grown.size(), c.grew ? 1u : 0u) << c.name;
        if (c.grew) {
            EXPECT_EQ(grown[0].name, "figure") << c.name;
            EXPECT_EQ(grown[0].reading, c.reading) << c.name;
            EXPECT_EQ(grown[0].value, c.value) << c.name;
            EXPECT_EQ(grown[0].allowance, c.allowance) << c.name;
        }
    }
}

TEST(GrowthJudge, EverySeriesIsJudgedOnItsOwn) {
    const std::vector<Growth> grown = FindGrowth({
        {"private bytes", 1 << 20, {8 << 20, (8 << 20) + 4096, (8 << 20) + 8192}},
        {"GDI objects", 0, {31, 31, 32}},
        {"user objects", 0, {5, 5, 5}},
        {"kernel handles", 0, {60, 62, 64}},
    });
    ASSERT_EQ(grown.size(), 2u);
    EXPECT_EQ(grown[0].name, "GDI objects");
    EXPECT_EQ(grown[0].baseline, 31);
    EXPECT_EQ(grown[1].name, "kernel handles");
    EXPECT_EQ(grown[1].reading, 1u);
    EXPECT_EQ(measure::Describe(grown[1]),
              "kernel handles grew from 60 to 62 at reading 1 (allowance 0)");
}
