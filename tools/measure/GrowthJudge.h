#pragma once
// Judges whether figures read at regular intervals of a long run stayed flat.
//
// The first reading of a series is its baseline: it is taken once the run has settled
// (after the first thousand polls of the soak), when caches, pools and the system's
// lazily made objects exist. A series grew when a later reading rises more than its
// allowance above the baseline. Handle counts get no allowance; memory gets a little,
// because a heap's or the system's bookkeeping moves by pages without anything leaking.
// Readings of kUnknown (the system could not give them) are passed over.

#include "Unknown.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace measure {

struct Series {
    std::string name;
    std::int64_t allowance = 0;
    std::vector<std::int64_t> readings;
};

struct Growth {
    std::string name;
    std::size_t reading = 0; // the first reading past the allowance
    std::int64_t baseline = 0;
    std::int64_t value = 0;
    std::int64_t allowance = 0;
};

// Every series that grew, in the order given, each with its first reading past the
// allowance.
std::vector<Growth> FindGrowth(const std::vector<Series>& series);

// One line: "private bytes grew from 100 to 300 at reading 3 (allowance 50)".
std::string Describe(const Growth& growth);

} // namespace measure
