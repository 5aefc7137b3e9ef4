#include "Soak.h"

#include "ProcessSample.h"

#include "vcl/win/Handles.h"

#include <cstdio>

namespace soak {

namespace {

// How far memory may rise above the first reading without counting as growth. The heap is
// counted to the byte, but a heap keeps a few blocks of its own bookkeeping; private bytes
// and private commit move by whole pages and regions as the heap and Wine's own caches
// settle. A leak of a few dozen bytes per poll still shows within a thousand polls in the
// heap figure.
constexpr std::int64_t kHeapAllowance = 16 * 1024;
constexpr std::int64_t kMemoryAllowance = 1024 * 1024;

std::int64_t ClassLibraryHandles() {
    std::int64_t total = 0;
    for (int kind = 0; kind < static_cast<int>(vcl::HandleKind::Count); ++kind)
        total += vcl::LiveHandleCount(static_cast<vcl::HandleKind>(kind));
    return total;
}

} // namespace

SoakRecord RunSoak(int polls, int interval, const std::function<void()>& poll) {
    SoakRecord record;
    record.series = {
        {"private bytes", kMemoryAllowance, {}},
        {"private commit", kMemoryAllowance, {}},
        {"heap in use", kHeapAllowance, {}},
        {"GDI objects", 0, {}},
        {"user objects", 0, {}},
        {"kernel handles", 0, {}},
        {"class-library handles", 0, {}},
    };
    for (int done = 1; done <= polls; ++done) {
        poll();
        if (done % interval != 0)
            continue;
        const measure::ProcessSample s = measure::SampleProcess(GetCurrentProcess());
        const std::int64_t values[] = {
            s.privateBytes, s.privateCommit, measure::HeapBytesInUse(), s.gdiObjects,
            s.userObjects,  s.kernelHandles, ClassLibraryHandles()};
        for (std::size_t i = 0; i < record.series.size(); ++i)
            record.series[i].readings.push_back(values[i]);
        record.polls.push_back(done);
    }
    return record;
}

std::string FormatRecord(const SoakRecord& record) {
    std::string table;
    char cell[32];
    std::snprintf(cell, sizeof(cell), "%-22s", "after polls");
    table += cell;
    for (int polls : record.polls) {
        std::snprintf(cell, sizeof(cell), " %10d", polls);
        table += cell;
    }
    table += '\n';
    for (const measure::Series& s : record.series) {
        std::snprintf(cell, sizeof(cell), "%-22s", s.name.c_str());
        table += cell;
        for (std::int64_t value : s.readings) {
            std::snprintf(cell, sizeof(cell), " %10lld", static_cast<long long>(value));
            table += cell;
        }
        table += '\n';
    }
    return table;
}

} // namespace soak
