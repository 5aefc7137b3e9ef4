#include "rtl/Assert.h"

#include "rtl/MessageBox.h"

#include <cstdlib>
#include <string>

namespace rtl {

namespace {
// The exit code the runtime gives a process that ends through abort().
constexpr int kAbnormalTerminationExitCode = 3;
} // namespace

void AssertionFailed(const char* expression, const char* path, int line) {
    const std::string report = std::string("Assertion failed: ") + expression + ", file " + path +
                               ", line " + std::to_string(line);
    ShowMessageBox(report, MessageBoxKind::Error);
    ShowMessageBox("Abnormal program termination", MessageBoxKind::Error);
    std::_Exit(kAbnormalTerminationExitCode);
}

} // namespace rtl
