// The bars in words: the hint, the name and the value of a phase, and the chart that
// screen readers are told of, with the parts whose words changed since the last poll.

#include "app/monitor/PhaseChartNode.h"
#include "app/monitor/PhaseReadout.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kMinus = "\xE2\x88\x92";
const std::string kDegrees = " \xC2\xB0 from the average";

PhaseReadout Phase(int number, std::int32_t value, bool active = true, bool hasReading = true) {
    PhaseReadout phase;
    phase.number = number;
    phase.value = value;
    phase.active = active;
    phase.hasReading = hasReading;
    return phase;
}

} // namespace

TEST(PhaseWords, NameValueAndHintOfAPhase) {
    struct Case {
        PhaseReadout phase;
        const char* name;
        std::string value;
        std::string hint;
    };
    const Case cases[] = {
        {Phase(3, 2), "Phase 03", "+2", "Phase 03: +2" + kDegrees},
        {Phase(1, -3), "Phase 01", kMinus + "3", "Phase 01: " + kMinus + "3" + kDegrees},
        {Phase(12, 0), "Phase 12", "0", "Phase 12: 0" + kDegrees},
        {Phase(20, -50), "Phase 20", kMinus + "50", "Phase 20: " + kMinus + "50" + kDegrees},
        // A group that is on and never answered is drawn off and has no reading.
        {Phase(4, 40, false), "Phase 04", "off", "Phase 04: off"},
        {Phase(4, 0, false, false), "Phase 04", "no reading", "Phase 04: no reading"},
        {Phase(5, 0, true, false), "Phase 05", "no reading", "Phase 05: no reading"},
        {Phase(7, INT_MIN), "Phase 07", kMinus + "2147483648",
         "Phase 07: " + kMinus + "2147483648" + kDegrees},
        {Phase(100, 1), "Phase 100", "+1", "Phase 100: +1" + kDegrees},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PhaseName(c.phase.number), c.name);
        EXPECT_EQ(PhaseValueText(c.phase), c.value) << c.name;
        EXPECT_EQ(PhaseHint(c.phase), c.hint) << c.name;
    }
}

TEST(PhaseWords, TheChartHasOnePartPerBarAndTellsWhichChanged) {
    std::vector<PhaseReadout> bars = {Phase(1, 2), Phase(2, -3), Phase(3, 0)};
    bars[0].bounds = vcl::Rect(100, 200, 110, 384);
    bars[2].bounds = vcl::Rect(166, 200, 176, 384);
    auto chart = std::make_shared<PhaseChartNode>([&] { return bars; });

    const vcl::AccessibleInfo whole = chart->Describe();
    EXPECT_EQ(whole.role, vcl::AccessibleRole::Chart);
    EXPECT_EQ(whole.name, "Phase temperatures");
    EXPECT_EQ(whole.bounds, vcl::Rect(100, 200, 176, 384));
    ASSERT_EQ(chart->GetChildCount(), 3);
    EXPECT_EQ(chart->GetChild(-1), nullptr);
    EXPECT_EQ(chart->GetChild(3), nullptr);

    std::shared_ptr<vcl::AccessibleNode> second = chart->GetChild(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second, chart->GetChild(1)) << "one object per part";
    EXPECT_EQ(second->Describe().name, "Phase 02");
    EXPECT_EQ(second->Describe().value, kMinus + "3");
    EXPECT_EQ(second->Describe().role, vcl::AccessibleRole::Graphic);
    EXPECT_EQ(chart->GetChild(0)->Describe().bounds, vcl::Rect(100, 200, 110, 384));

    // The first look only takes note; then only what changed its words is reported.
    EXPECT_TRUE(chart->TakeChangedParts().empty());
    EXPECT_TRUE(chart->TakeChangedParts().empty());
    bars[0].value = 3;
    bars[2].active = false;
    EXPECT_EQ(chart->TakeChangedParts(), (std::vector<int>{1, 3}));
    bars[2].value = 9; // off stays off
    EXPECT_TRUE(chart->TakeChangedParts().empty());
    EXPECT_EQ(second->Describe().value, kMinus + "3");

    // The bars go: no parts, and a part still held says it is gone.
    std::weak_ptr<vcl::AccessibleNode> held = second;
    second.reset();
    chart->Detach();
    EXPECT_EQ(chart->GetChildCount(), 0);
    EXPECT_TRUE(held.expired());
    EXPECT_TRUE(chart->TakeChangedParts().empty());
}
