#pragma once
// The soak: many polls in one process, with what the process holds read after every
// interval of polls, and the growth judge's verdict over those readings.
//
//   SoakRecord record = RunSoak(2000, 1000, [&] { poll.Poll(); });
//   std::vector<measure::Growth> grown = measure::FindGrowth(record.series);

#include "GrowthJudge.h"

#include <functional>
#include <string>
#include <vector>

namespace soak {

struct SoakRecord {
    std::vector<int> polls;              // the poll count of each reading
    std::vector<measure::Series> series; // one per figure, readings in step with polls
};

// Runs the poll the given number of times and reads every figure after each interval:
// private bytes, private commit, heap in use, GDI objects, user objects, kernel handles
// (tools/measure/ProcessSample.h) and the handles the class library holds.
SoakRecord RunSoak(int polls, int interval, const std::function<void()>& poll);

// The readings as a table, one row per figure, one column per reading.
std::string FormatRecord(const SoakRecord& record);

} // namespace soak
