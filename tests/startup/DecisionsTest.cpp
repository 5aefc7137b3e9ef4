// The start-up decisions, the meaning of window commands and the main window's geometry:
// portable, checked against tables of the program's own cases.

#include "app/monitor/LayoutGeometry.h"
#include "app/shell/StartDecisions.h"
#include "app/shell/WindowCommand.h"
#include "app/shell/WindowPlacement.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

std::string Shown(const std::vector<std::string>& params) {
    std::string text;
    for (const std::string& p : params)
        text += "[" + p + "]";
    return text;
}

const char* Name(MainFormCommand c) {
    switch (c) {
    case MainFormCommand::Default:
        return "Default";
    case MainFormCommand::Ignore:
        return "Ignore";
    case MainFormCommand::Close:
        return "Close";
    case MainFormCommand::Minimize:
        return "Minimize";
    case MainFormCommand::ShowMainWindow:
        return "ShowMainWindow";
    case MainFormCommand::FrontWarning:
        return "FrontWarning";
    case MainFormCommand::Foreground:
        return "Foreground";
    case MainFormCommand::HideMainWindow:
        return "HideMainWindow";
    case MainFormCommand::Resume:
        return "Resume";
    }
    return "?";
}

const char* Name(HookCommand c) {
    switch (c) {
    case HookCommand::Unhandled:
        return "Unhandled";
    case HookCommand::Handled:
        return "Handled";
    case HookCommand::HideMainWindow:
        return "HideMainWindow";
    }
    return "?";
}

} // namespace

TEST(StartDecisions, TheBackgroundSwitchIsMinusBInEitherCase) {
    const struct {
        std::vector<std::string> params;
        bool background;
    } cases[] = {
        {{"-b"}, true},
        {{"-B"}, true},
        {{"x", "-b"}, true},
        {{}, false},
        {{"/b"}, false},
        {{"/B"}, false},
        {{"-bb"}, false},
        {{"b"}, false},
        {{"B"}, false},
        {{"-"}, false},
        {{"--b"}, false},
        {{"-b1"}, false},
        {{"-c", "/b", "bb"}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsBackgroundStart(c.params), c.background) << Shown(c.params);
}

TEST(StartDecisions, OnlyABackgroundStartWithTheOptionOffQuitsAtOnce) {
    EXPECT_TRUE(QuitsAtOnce(true, false));
    EXPECT_FALSE(QuitsAtOnce(true, true));
    EXPECT_FALSE(QuitsAtOnce(false, false));
    EXPECT_FALSE(QuitsAtOnce(false, true));
}

TEST(StartDecisions, TheFeatureAndTheSwitchChooseHowTheMainFormGoesOn) {
    const struct {
        bool background;
        bool enabled;
        StartOutcome outcome;
        bool showsMainForm;
    } cases[] = {
        {false, true, StartOutcome::RunController, true},
        {true, true, StartOutcome::RunController, false},
        {false, false, StartOutcome::ShowWarning, false},
        {true, false, StartOutcome::EndSilently, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "background " << c.background << ", enabled " << c.enabled);
        EXPECT_EQ(ChooseStartOutcome(c.background, c.enabled), c.outcome);
        EXPECT_EQ(ShowsMainFormAtStart(c.background, c.enabled), c.showsMainForm);
    }
}

TEST(StartDecisions, OnlyAnEnabledFeatureWithTheRightsRuns) {
    EXPECT_TRUE(IsRunnable(true, false));
    EXPECT_FALSE(IsRunnable(true, true));
    EXPECT_FALSE(IsRunnable(false, false));
    EXPECT_FALSE(IsRunnable(false, true));
}

TEST(StartDecisions, TheWarningNamesRefusedRightsThenMissingFirmwareThenTheSetup) {
    EXPECT_EQ(ChooseWarning(false, false), Warning::FeatureDisabled);
    EXPECT_EQ(ChooseWarning(false, true), Warning::FirmwareMissing);
    EXPECT_EQ(ChooseWarning(true, false), Warning::AccessDenied);
    EXPECT_EQ(ChooseWarning(true, true), Warning::AccessDenied)
        << "a device that refuses the program, beside a library that is missing";
}

TEST(WindowCommand, OnlyTheLowByteOfWParamTags) {
    EXPECT_TRUE(IsTagged(0x55));
    EXPECT_TRUE(IsTagged(0x155));
    EXPECT_TRUE(IsTagged(0xFFFFFF55));
    EXPECT_TRUE(IsTagged(static_cast<std::uintptr_t>(-1) & ~std::uintptr_t{0xAA}));
    EXPECT_FALSE(IsTagged(0x54));
    EXPECT_FALSE(IsTagged(0x5500));
    EXPECT_FALSE(IsTagged(0));
}

TEST(WindowCommand, TheMainFormsCommandsAndPowerNotices) {
    constexpr unsigned user = kMessageUser;
    const struct {
        unsigned message;
        std::uintptr_t wParam;
        MainFormCommand withController;
        MainFormCommand withoutController; // the warning path, or the view not complete
    } cases[] = {
        {user + 0, 0x55, MainFormCommand::Close, MainFormCommand::Close},
        {user + 0, 0x155, MainFormCommand::Close, MainFormCommand::Close},
        {user + 0, 0x54, MainFormCommand::Default, MainFormCommand::Default},
        {user + 0, 0x5500, MainFormCommand::Default, MainFormCommand::Default},
        {user + 1, 0x55, MainFormCommand::Minimize, MainFormCommand::Minimize},
        {user + 2, 0x55, MainFormCommand::ShowMainWindow, MainFormCommand::FrontWarning},
        {user + 3, 0x55, MainFormCommand::ShowMainWindow, MainFormCommand::FrontWarning},
        {user + 3, 0xAB55, MainFormCommand::ShowMainWindow, MainFormCommand::FrontWarning},
        {user + 3, 0, MainFormCommand::Default, MainFormCommand::Default},
        {user + 4, 0x55, MainFormCommand::Default, MainFormCommand::Default},
        {user + 5, 0x55, MainFormCommand::Default, MainFormCommand::Default},
        {user + 6, 0x55, MainFormCommand::Foreground, MainFormCommand::Foreground},
        {user + 6, 0x56, MainFormCommand::Default, MainFormCommand::Default},
        {user + 7, 0x55, MainFormCommand::Default, MainFormCommand::Default},
        {user - 1, 0x55, MainFormCommand::Default, MainFormCommand::Default},
        {user + 90, 0x55, MainFormCommand::Default, MainFormCommand::Default},
        // Every power notice ends in the handler; the resume codes need the controller.
        {kMessagePowerBroadcast, 6, MainFormCommand::Resume, MainFormCommand::Ignore},
        {kMessagePowerBroadcast, 7, MainFormCommand::Resume, MainFormCommand::Ignore},
        {kMessagePowerBroadcast, 18, MainFormCommand::Resume, MainFormCommand::Ignore},
        {kMessagePowerBroadcast, 4, MainFormCommand::Ignore, MainFormCommand::Ignore},
        {kMessagePowerBroadcast, 0x55, MainFormCommand::Ignore, MainFormCommand::Ignore},
        {kMessagePowerBroadcast, 0x107, MainFormCommand::Ignore, MainFormCommand::Ignore},
        // Alt+F4 (the system's close command) hides the window as its close button does;
        // the system's own low four bits do not count. Without the view it closes.
        {kMessageSysCommand, kSysCommandClose, MainFormCommand::HideMainWindow,
         MainFormCommand::Default},
        {kMessageSysCommand, 0xF063, MainFormCommand::HideMainWindow, MainFormCommand::Default},
        {kMessageSysCommand, 0xF020, MainFormCommand::Default, MainFormCommand::Default},
        {kMessageSysCommand, 0xF070, MainFormCommand::Default, MainFormCommand::Default},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "message 0x" << std::hex << c.message << ", wParam 0x" << c.wParam);
        EXPECT_STREQ(Name(ReadMainFormCommand(c.message, c.wParam, true)), Name(c.withController));
        EXPECT_STREQ(Name(ReadMainFormCommand(c.message, c.wParam, false)),
                     Name(c.withoutController));
    }
}

TEST(WindowCommand, TheApplicationHookTakesTheBroadcastAndTheCloseRequest) {
    constexpr unsigned broadcast = 0xC123;
    const struct {
        bool toApplicationWindow;
        unsigned message;
        std::uintptr_t wParam;
        unsigned registered;
        HookCommand withController;
        HookCommand withoutController;
    } cases[] = {
        {true, broadcast, 0x55, broadcast, HookCommand::Handled, HookCommand::Handled},
        {true, broadcast, 0x0355, broadcast, HookCommand::Handled, HookCommand::Handled},
        {true, broadcast, 0x54, broadcast, HookCommand::Unhandled, HookCommand::Unhandled},
        {false, broadcast, 0x55, broadcast, HookCommand::Unhandled, HookCommand::Unhandled},
        // Registration failed: the id 0 never marks a message as the broadcast.
        {true, 0, 0x55, 0, HookCommand::Unhandled, HookCommand::Unhandled},
        {true, kMessageSysCommand, 0xF060, broadcast, HookCommand::HideMainWindow,
         HookCommand::Handled},
        {true, kMessageSysCommand, 0xF063, broadcast, HookCommand::Unhandled,
         HookCommand::Unhandled},
        {true, kMessageSysCommand, 0xF020, broadcast, HookCommand::Unhandled,
         HookCommand::Unhandled},
        {false, kMessageSysCommand, 0xF060, broadcast, HookCommand::Unhandled,
         HookCommand::Unhandled},
        {true, kMessageUser + 3, 0x55, broadcast, HookCommand::Unhandled, HookCommand::Unhandled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "to the application window " << c.toApplicationWindow
                                        << ", message 0x" << std::hex << c.message << ", wParam 0x"
                                        << c.wParam << ", registered 0x" << c.registered);
        EXPECT_STREQ(Name(ReadApplicationMessage(c.toApplicationWindow, c.message, c.wParam,
                                                 c.registered, true)),
                     Name(c.withController));
        EXPECT_STREQ(Name(ReadApplicationMessage(c.toApplicationWindow, c.message, c.wParam,
                                                 c.registered, false)),
                     Name(c.withoutController));
    }
}

TEST(LayoutGeometry, EachLayoutHasItsWidthTitleAndBarRow) {
    const struct {
        int phases;
        int perGroup;
        gs::LayoutSize size;
        int width;
        int phaseTitleLeft;
        int barRowRight;
    } cases[] = {
        {20, 4, gs::LayoutSize::Large, 800, 720, 685},
        {24, 4, gs::LayoutSize::Large, 800, 720, 685},
        {16, 2, gs::LayoutSize::Medium, 680, 604, 565},
        {10, 2, gs::LayoutSize::Medium, 680, 604, 565},
        {8, 2, gs::LayoutSize::Small, 415, 339, 299},
        {8, 4, gs::LayoutSize::Small, 415, 339, 299},
        {0, 0, gs::LayoutSize::Small, 415, 339, 299},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "N " << c.phases << ", P " << c.perGroup);
        const gs::LayoutSize size = gs::ChooseLayout(c.phases, c.perGroup);
        EXPECT_EQ(size, c.size);
        const LayoutGeometry g = GetLayoutGeometry(size);
        EXPECT_EQ(g.backgroundWidth, c.width);
        EXPECT_EQ(g.phaseTitleLeft, c.phaseTitleLeft);
        EXPECT_EQ(g.barRowRight, c.barRowRight);
    }
}

TEST(LayoutGeometry, BarsSpreadEvenlyFromTheFirstPlaceToTheRowsEnd) {
    const struct {
        int phases;
        int perGroup;
        std::vector<int> lefts;
    } cases[] = {
        {16, 2, {66, 99, 132, 165, 199, 232, 265, 298, 332, 365, 398, 431, 465, 498, 531, 565}},
        {8, 2, {66, 99, 132, 165, 199, 232, 265, 299}},
        {20, 4, {66,  98,  131, 163, 196, 228, 261, 294, 326, 359,
                 391, 424, 456, 489, 522, 554, 587, 619, 652, 685}},
        {2, 2, {66, 299}},
        {0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "N " << c.phases << ", P " << c.perGroup);
        const int right = GetLayoutGeometry(gs::ChooseLayout(c.phases, c.perGroup)).barRowRight;
        std::vector<int> lefts;
        for (int i = 0; i < c.phases; ++i)
            lefts.push_back(GetBarLeft(i, c.phases, right));
        EXPECT_EQ(lefts, c.lefts);
    }
    EXPECT_EQ(kBarTop, 75);
    // A single bar (no board has one) stands at the first place instead of dividing by 0.
    EXPECT_EQ(GetBarLeft(0, 1, 565), 66);
}

TEST(LayoutGeometry, ModeControlsStandFromTheBackgroundsRightEdge) {
    const struct {
        gs::LayoutSize size;
        ModeControlPlaces places;
    } cases[] = {
        {gs::LayoutSize::Large, {{377, 46}, {620, 46}, {401, 47}, {646, 47}}},
        {gs::LayoutSize::Medium, {{257, 46}, {500, 46}, {281, 47}, {526, 47}}},
        // The performance radio button lies partly outside the small window.
        {gs::LayoutSize::Small, {{-8, 46}, {235, 46}, {16, 47}, {261, 47}}},
    };
    for (const auto& c : cases) {
        const ModeControlPlaces p = GetModeControlPlaces(GetLayoutGeometry(c.size).backgroundWidth);
        SCOPED_TRACE(testing::Message()
                     << "background width " << GetLayoutGeometry(c.size).backgroundWidth);
        EXPECT_EQ(p.performanceRadio, c.places.performanceRadio);
        EXPECT_EQ(p.powerSavingRadio, c.places.powerSavingRadio);
        EXPECT_EQ(p.performanceLabel, c.places.performanceLabel);
        EXPECT_EQ(p.powerSavingLabel, c.places.powerSavingLabel);
    }
}

TEST(WindowPlacement, CentredOnTheScreenThenKeptInTheWorkArea) {
    struct Case {
        const char* what;
        int width, height, screenWidth, screenHeight;
        vcl::TRect workArea;
        vcl::TPoint expected;
    };
    const Case cases[] = {
        {"room enough: centred", 800, 347, 1280, 1024, vcl::Rect(0, 0, 1280, 984), {240, 338}},
        {"odd room: truncated", 415, 347, 1280, 1024, vcl::Rect(0, 0, 1280, 984), {432, 338}},
        // The large layout on 640 x 480 would open at x = -80, its close button outside.
        {"wider than the screen: the right edge in",
         800,
         347,
         640,
         480,
         vcl::Rect(0, 0, 640, 450),
         {-160, 66}},
        {"the dialog on 640 x 480", 414, 192, 640, 480, vcl::Rect(0, 0, 640, 450), {113, 144}},
        {"a task bar at the top pushes it down",
         680,
         347,
         800,
         400,
         vcl::Rect(0, 60, 800, 400),
         {60, 60}},
        {"a task bar on the right pulls it left",
         680,
         347,
         800,
         600,
         vcl::Rect(0, 0, 700, 560),
         {20, 126}},
        {"taller than the work area: the top edge in",
         414,
         500,
         640,
         480,
         vcl::Rect(0, 30, 640, 480),
         {113, 30}},
    };
    for (const Case& c : cases) {
        const vcl::TPoint place =
            PlaceInWorkArea(c.width, c.height, c.screenWidth, c.screenHeight, c.workArea);
        EXPECT_EQ(place.x, c.expected.x) << c.what;
        EXPECT_EQ(place.y, c.expected.y) << c.what;
    }
}
