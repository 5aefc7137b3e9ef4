#include "GrowthJudge.h"

namespace measure {

std::vector<Growth> FindGrowth(const std::vector<Series>& series) {
    std::vector<Growth> grown;
    for (const Series& s : series) {
        bool haveBaseline = false;
        std::int64_t baseline = 0;
        for (std::size_t i = 0; i < s.readings.size(); ++i) {
            const std::int64_t value = s.readings[i];
            if (value == kUnknown)
                continue;
            if (!haveBaseline) {
                baseline = value;
                haveBaseline = true;
            } else if (value - baseline > s.allowance) {
                grown.push_back(Growth{s.name, i, baseline, value, s.allowance});
                break;
            }
        }
    }
    return grown;
}

std::string Describe(const Growth& growth) {
    return growth.name + " grew from " + std::to_string(growth.baseline) + " to " +
           std::to_string(growth.value) + " at reading " + std::to_string(growth.reading) +
           " (allowance " + std::to_string(growth.allowance) + ")";
}

} // namespace measure
