// Letting the two messages in from processes of lower integrity: through the system's
// function when it has one, and as a success without one.

#include "app/shell/MessageFilter.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

std::vector<std::pair<UINT, DWORD>> g_calls;
BOOL g_answer = TRUE;

BOOL WINAPI RecordingFilter(UINT message, DWORD flag) {
    g_calls.emplace_back(message, flag);
    return g_answer;
}

} // namespace

TEST(MessageFilter, AddsTheMessageThroughTheSystemsFunction) {
    g_calls.clear();
    g_answer = TRUE;
    EXPECT_TRUE(AllowMessageFromLowerIntegrity(WM_USER + 3, RecordingFilter));
    g_answer = FALSE;
    EXPECT_FALSE(AllowMessageFromLowerIntegrity(0xC0DE, RecordingFilter));
    const std::vector<std::pair<UINT, DWORD>> wanted = {{WM_USER + 3, 1u}, {0xC0DEu, 1u}};
    EXPECT_EQ(g_calls, wanted);
}

TEST(MessageFilter, WithoutTheFunctionThereIsNothingToFilter) {
    EXPECT_TRUE(AllowMessageFromLowerIntegrity(WM_USER + 3, nullptr));
}

TEST(MessageFilter, FindsTheFunctionInTheLoadedUser32ByName) {
    const ChangeWindowMessageFilterProc found = FindChangeWindowMessageFilter();
    const FARPROC direct =
        GetProcAddress(GetModuleHandleA("user32.dll"), "ChangeWindowMessageFilter");
    EXPECT_EQ(reinterpret_cast<void*>(found), reinterpret_cast<void*>(direct));
    // The program's two messages go in, whether or not this system filters.
    EXPECT_TRUE(AllowMessageFromLowerIntegrity(WM_USER + 3));
    const UINT broadcast = RegisterWindowMessageA("WM_VELM_BROADCAST_MESSAGE");
    ASSERT_NE(broadcast, 0u);
    EXPECT_TRUE(AllowMessageFromLowerIntegrity(broadcast));
}
