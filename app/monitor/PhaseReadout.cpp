#include "app/monitor/PhaseReadout.h"

#include <cstdio>
#include <cstdlib>

namespace {

// U+2212, which a screen reader reads as "minus" (a hyphen it may read as "dash").
constexpr char kMinus[] = "\xE2\x88\x92";
constexpr char kDegreesFromTheAverage[] = " \xC2\xB0 from the average";

} // namespace

std::string PhaseName(int number) {
    char text[32];
    std::snprintf(text, sizeof(text), "Phase %02d", number);
    return text;
}

std::string PhaseValueText(const PhaseReadout& phase) {
    if (!phase.hasReading)
        return "no reading";
    if (!phase.active)
        return "off";
    // Through a wider type: the smallest 32-bit value has no 32-bit magnitude.
    const long long magnitude = std::llabs(static_cast<long long>(phase.value));
    const std::string digits = std::to_string(magnitude);
    if (phase.value > 0)
        return "+" + digits;
    if (phase.value < 0)
        return kMinus + digits;
    return digits;
}

std::string PhaseHint(const PhaseReadout& phase) {
    std::string hint = PhaseName(phase.number) + ": " + PhaseValueText(phase);
    if (phase.active && phase.hasReading)
        hint += kDegreesFromTheAverage;
    return hint;
}
