#include "Soak.h"

#include "ProcessSample.h"

#include "vcl/win/Handles.h"

#include <array>
#include <cstdio>

namespace soak {

namespace {

// How far memory may rise above the first reading without counting as growth. The heap is
// counted to the byte and stays exactly flat over 10 000 polls of the polling cycle; the
// little room left is for the system's own blocks on the process heap. A leak of one block
// per poll shows within a thousand polls. Private bytes and private commit move by whole pages
// and regions as the heap and Wine's own caches settle.
constexpr std::int64_t kHeapAllowance = 4 * 1024;
constexpr std::int64_t kMemoryAllowance = 1024 * 1024;

std::int64_t ClassLibraryHandles() {
    std::int64_t total = 0;
    for (int kind = 0; kind < static_cast<int>(vcl::HandleKind::Count); ++kind)
        total += vcl::LiveHandleCount(static_cast<vcl::HandleKind>(kind));
    return total;
}

// The figures in the order of the record's series.
using Figures = std::array<std::int64_t, 7>;

Figures ReadFigures() {
    const measure::ProcessSample s = measure::SampleProcess(GetCurrentProcess());
    return {s.privateBytes, s.privateCommit, measure::HeapBytesInUse(), s.gdiObjects,
            s.userObjects,  s.kernelHandles, ClassLibraryHandles()};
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
    // The record's own storage exists before the run, and the sampler has run once, so
    // that neither grows the figures it reads.
    const std::size_t readings = static_cast<std::size_t>(polls / interval);
    for (measure::Series& s : record.series)
        s.readings.reserve(readings);
    record.polls.reserve(readings);
    ReadFigures();

    for (int done = 1; done <= polls; ++done) {
        poll();
        if (done % interval != 0)
            continue;
        const Figures values = ReadFigures();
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
