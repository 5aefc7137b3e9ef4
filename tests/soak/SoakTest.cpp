// The soak: thousands of polls in one process leave memory and handle counts flat after
// the first thousand. The count is 2000 in the test run; the full soak is
//   soak_tests --polls 10000
// (scripts/measure.sh runs it and puts its verdict in the table).

#include "Soak.h"
#include "StandInPoll.h"

#include "support/TestArguments.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kInterval = 1000;

int PollCount() {
    return std::atoi(testsupport::ArgumentValue("--polls", "2000").c_str());
}

} // namespace

TEST(Soak, PollsLeaveMemoryAndHandlesFlat) {
    const int polls = PollCount();
    ASSERT_GE(polls, 2 * kInterval) << "growth needs two readings to show";

    soak::StandInPoll standIn;
    ASSERT_EQ(standIn.GetPhaseCount(), 16);
    // The one place that says what a poll is. Once the polling cycle exists, this becomes
    // the program's own cycle over a simulated board: its DirectorImp::Poll() with the
    // KelvixBar list on the main form, built as the view assembly builds it.
    const auto poll = [&standIn] { standIn.Poll(); };

    const soak::SoakRecord record = soak::RunSoak(polls, kInterval, poll);
    std::printf("%s", soak::FormatRecord(record).c_str());
    std::printf("bar pictures composed: %lld\n", standIn.GetRedraws());
    std::fflush(stdout);

    // Readings that move: the bars were composed again and again, not once.
    EXPECT_GT(standIn.GetRedraws(), polls);
    for (const measure::Series& s : record.series) {
        ASSERT_EQ(s.readings.size(), static_cast<std::size_t>(polls / kInterval)) << s.name;
        EXPECT_NE(s.readings.front(), measure::kUnknown) << s.name;
    }
    for (const measure::Growth& g : measure::FindGrowth(record.series))
        ADD_FAILURE() << measure::Describe(g);
}
