// The main of every test program: no message box may ever wait for a click during a test,
// and a crash must end the process at once with a failing exit code.

#include "support/TestArguments.h"

#include "rtl/MessageBox.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {
std::vector<std::string> g_extraArguments;
} // namespace

const std::vector<std::string>& testsupport::ExtraArguments() {
    return g_extraArguments;
}

int main(int argc, char** argv) {
#ifdef _WIN32
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
#endif
    rtl::SetMessageBoxHandler([](const rtl::MessageBoxRequest& request) {
        std::fprintf(stderr, "[%s] %s\n", request.caption.c_str(), request.text.c_str());
        std::fflush(stderr);
        return 1;
    });
    testing::InitGoogleTest(&argc, argv);
    g_extraArguments.assign(argv + 1, argv + argc);
    return RUN_ALL_TESTS();
}
