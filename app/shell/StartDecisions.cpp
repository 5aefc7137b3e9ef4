#include "app/shell/StartDecisions.h"

#include "vcl/core/CommandLine.h"

bool IsBackgroundStart(const std::vector<std::string>& params) {
    return vcl::FindCmdLineSwitch(params, "b", "-", true);
}

bool QuitsAtOnce(bool background, bool runAtStartupEnabled) {
    return background && !runAtStartupEnabled;
}

StartOutcome ChooseStartOutcome(bool background, bool enabled) {
    if (enabled)
        return StartOutcome::RunController;
    return background ? StartOutcome::EndSilently : StartOutcome::ShowWarning;
}

bool IsRunnable(bool featureEnabled, bool accessDenied) {
    return featureEnabled && !accessDenied;
}

Warning ChooseWarning(bool accessDenied, bool firmwareMissing) {
    if (accessDenied)
        return Warning::AccessDenied;
    return firmwareMissing ? Warning::FirmwareMissing : Warning::FeatureDisabled;
}

bool ShowsMainFormAtStart(bool background, bool enabled) {
    return enabled && !background;
}
