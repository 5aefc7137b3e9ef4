// The soak: thousands of polls in one process leave memory and handle counts flat after
// the first thousand, and a poll that keeps something is caught. The count is 3000 in the
// test run; the full soak is
//   soak_tests --polls 10000
// (scripts/measure.sh runs it and puts its verdict in the table).

#include "Soak.h"
#include "ProcessSample.h"
#include "ProgramPoll.h"

#include "support/GdiCount.h"
#include "support/TestArguments.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr int kInterval = 1000;

int PollCount() {
    return std::atoi(testsupport::ArgumentValue("--polls", "3000").c_str());
}

} // namespace

TEST(Soak, PollsLeaveMemoryAndHandlesFlat) {
    KV_SKIP_WITHOUT_GDI_COUNT(measure::SampleProcess(GetCurrentProcess()).gdiObjects);
    const int polls = PollCount();
    ASSERT_GE(polls, 2 * kInterval) << "growth needs two readings to show";

    soak::ProgramPoll program;
    ASSERT_EQ(program.GetPhaseCount(), 16);
    const auto poll = [&program] { program.Poll(); };

    const soak::SoakRecord record = soak::RunSoak(polls, kInterval, poll);
    std::printf("%s", soak::FormatRecord(record).c_str());
    std::printf("bar pictures composed: %lld\n", program.GetRedraws());
    std::fflush(stdout);

    // Readings that move: the bars were composed again and again, not once.
    EXPECT_GT(program.GetRedraws(), polls);
    for (const measure::Series& s : record.series) {
        ASSERT_EQ(s.readings.size(), static_cast<std::size_t>(polls / kInterval)) << s.name;
        EXPECT_NE(s.readings.front(), measure::kUnknown) << s.name;
    }
    for (const measure::Growth& g : measure::FindGrowth(record.series))
        ADD_FAILURE() << measure::Describe(g);
}

// The soak's readings and judge together catch a poll that keeps one thing per poll.
TEST(Soak, APollThatKeepsSomethingIsCaughtInTheRightFigure) {
    KV_SKIP_WITHOUT_GDI_COUNT(measure::SampleProcess(GetCurrentProcess()).gdiObjects);
    constexpr int kPolls = 300;
    constexpr int kEvery = 100;
    std::vector<void*> blocks;
    std::vector<HANDLE> handles;
    std::vector<HGDIOBJ> objects;
    std::vector<HWND> windows;
    blocks.reserve(kPolls);
    handles.reserve(kPolls);
    objects.reserve(kPolls);
    windows.reserve(kPolls);
    struct Case {
        const char* figure;
        std::function<void()> poll;
    } cases[] = {
        {"heap in use", [&] { blocks.push_back(HeapAlloc(GetProcessHeap(), 0, 64)); }},
        {"GDI objects", [&] { objects.push_back(CreateSolidBrush(RGB(1, 2, 3))); }},
        {"user objects",
         [&] {
             windows.push_back(CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                               nullptr, nullptr, nullptr));
         }},
        {"kernel handles", [&] { handles.push_back(CreateEventA(nullptr, TRUE, FALSE, nullptr)); }},
    };
    for (const Case& c : cases) {
        const soak::SoakRecord record = soak::RunSoak(kPolls, kEvery, c.poll);
        const std::vector<measure::Growth> grown = measure::FindGrowth(record.series);
        ASSERT_FALSE(grown.empty()) << c.figure;
        bool named = false;
        for (const measure::Growth& g : grown)
            named = named || g.name == c.figure;
        EXPECT_TRUE(named) << c.figure << ": " << measure::Describe(grown.front());
        for (void* b : blocks)
            HeapFree(GetProcessHeap(), 0, b);
        for (HGDIOBJ o : objects)
            DeleteObject(o);
        for (HWND w : windows)
            DestroyWindow(w);
        for (HANDLE h : handles)
            CloseHandle(h);
        blocks.clear();
        objects.clear();
        windows.clear();
        handles.clear();
    }
}
