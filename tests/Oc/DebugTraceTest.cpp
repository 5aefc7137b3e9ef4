#include "Oc/DebugTrace.h"

#include "rtl/DebuggerOutput.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using testing::ElementsAre;

namespace {

#ifndef _WIN32

TEST(DebugTraceTest, OneLineEndedByCrLfWithoutTrailingWhiteSpace) {
    rtl::TakeDebuggerOutput();
    struct Case {
        std::string text;
        std::string line;
    };
    const std::string x4093(4093, 'x');
    const Case cases[] = {
        {"~~~K.Velta Temp:45", "~~~K.Velta Temp:45\r\n"},
        {"abc \t\r\n\n", "abc\r\n"},
        {"  ", "\r\n"},
        {"", "\r\n"},
        {x4093, x4093 + "\r\n"},
        {x4093 + "yz", x4093 + "\r\n"},
        {std::string(5000, 'q'), std::string(4093, 'q') + "\r\n"},
        // Cut first, then trimmed: the spaces that survive the cut go as well.
        {std::string(4090, 'x') + std::string(10, ' ') + "tail", std::string(4090, 'x') + "\r\n"},
    };
    for (const Case& c : cases) {
        oc::DebugTrace("%s", c.text.c_str());
        EXPECT_THAT(rtl::TakeDebuggerOutput(), ElementsAre(c.line)) << c.text.size();
    }
}

TEST(DebugTraceTest, FormatsItsArguments) {
    rtl::TakeDebuggerOutput();
    oc::DebugTrace("~~~K.Velta Total:%d Count:%d Avg:%d", -7, 2, -3);
    EXPECT_THAT(rtl::TakeDebuggerOutput(), ElementsAre("~~~K.Velta Total:-7 Count:2 Avg:-3\r\n"));
}

#endif

} // namespace
