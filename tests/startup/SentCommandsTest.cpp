// The window commands the scripts and the installer send (their numbers come from
// tools/kvrig/windowcommands.py, as sent/WindowCommands.h) mean to the program what the
// scripts take them for.

#include "app/shell/WindowCommand.h"

#include "sent/WindowCommands.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(SentCommands, AreTheNumbersTheProgramReads) {
    EXPECT_EQ(sent::kUser, kMessageUser);
    EXPECT_EQ(sent::kTag, kCommandTag);
    EXPECT_EQ(sent::kWake, kWakeMessage);
    const struct {
        const char* what;
        unsigned message;
        MainFormCommand meaning;
    } cases[] = {
        {"exit", sent::kExit, MainFormCommand::Close},
        {"minimise", sent::kMinimize, MainFormCommand::Minimize},
        {"show", sent::kShow, MainFormCommand::ShowMainWindow},
        {"wake", sent::kWake, MainFormCommand::ShowMainWindow},
        {"foreground", sent::kForeground, MainFormCommand::Foreground},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadMainFormCommand(c.message, sent::kTag, true), c.meaning);
        EXPECT_EQ(ReadMainFormCommand(c.message, 0, true), MainFormCommand::Default);
    }
}
