// The main of every test program: no message box may ever wait for a click during a test,
// and a crash must end the process at once with a failing exit code.

#include "rtl/MessageBox.h"

#include <gtest/gtest.h>

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#endif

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
    return RUN_ALL_TESTS();
}
