// Which mouse action a trigger code stands for, and the balloon kinds.

#include "gui/widget/TrayTrigger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace gs;

TEST(TrayTrigger, EachCodeMatchesExactlyItsMouseActions) {
    using namespace gs::tray;
    const std::vector<long long> notifications = {
        kMouseMove,     kLeftButtonDown,    kLeftButtonUp,     kLeftButtonDblClk, kRightButtonDown,
        kRightButtonUp, kRightButtonDblClk, kMiddleButtonDown, kMiddleButtonUp,   kContextMenu,
        0x209 /* middle double click */};
    struct Case {
        int code;
        std::vector<long long> matches;
    };
    const std::vector<Case> cases = {
        {0, {kLeftButtonDown}},
        {1, {kLeftButtonDblClk, kRightButtonDblClk}},
        {2, {kLeftButtonDown, kRightButtonDown, kMiddleButtonDown}},
        {3, {kLeftButtonUp, kRightButtonUp, kMiddleButtonUp}},
        {4, {kLeftButtonUp}},
        {5, {kLeftButtonDblClk}},
        {6, {kRightButtonUp}},
        {7, {kRightButtonDblClk}},
        {8, {}},
        {9, {}},
        {255, {}},
    };
    for (const Case& c : cases) {
        std::vector<long long> matched;
        for (long long notification : notifications) {
            if (MatchesTrigger(static_cast<std::uint8_t>(c.code), notification))
                matched.push_back(notification);
        }
        EXPECT_EQ(matched, c.matches) << "trigger " << c.code;
    }
    // The whole parameter counts: a value with more bits set is no mouse action.
    EXPECT_FALSE(MatchesTrigger(6, 0x10000 + kRightButtonUp));
    EXPECT_FALSE(MatchesTrigger(6, (1LL << 32) + kRightButtonUp));
    EXPECT_EQ(kTriggerNone, 8);
}

TEST(TrayTrigger, BalloonKindsGiveTheShellsIconFlags) {
    const std::vector<std::pair<int, unsigned>> cases = {{1, 3}, {2, 1}, {3, 2},  {4, 4},
                                                         {0, 0}, {5, 0}, {-1, 0}, {1000, 0}};
    for (const auto& [kind, flags] : cases)
        EXPECT_EQ(BalloonInfoFlags(kind), flags) << "kind " << kind;
}
