#pragma once
// What a start of the program does, decided from the command line, the stored run-at-startup
// option and whether the firmware has the feature enabled.
//
//   IsBackgroundStart     the switch "-b" (or "-B")
//   QuitsAtOnce           a background start with the option off ends before anything else
//   ChooseStartOutcome    the main form's three ways to go on once the forms exist
//   IsRunnable            whether the firmware lets the program run (the "enabled" above)
//   ShowsMainFormAtStart  whether the message loop shows the main form (and polling runs)
//   ChooseWarning         what the warning of a start that cannot run names

#include <string>
#include <vector>

// The parameters after the program's name, as vcl::ParamStrings gives them. Only a
// parameter that begins with '-' and has the single letter b (either case) after it counts:
// "/b", "-bb" and "b" are ordinary parameters.
bool IsBackgroundStart(const std::vector<std::string>& params);

// A start-up entry runs the program with -b; the user's option decides whether that start
// runs at all. When it does not, the program ends with no mutex, no hardware access and
// no window.
bool QuitsAtOnce(bool background, bool runAtStartupEnabled);

enum class StartOutcome {
    RunController, // the feature is enabled: the controller builds and runs the view
    EndSilently,   // disabled on a background start: the main form closes, nothing shown
    ShowWarning    // disabled on a normal start: the warning dialog, then the end
};

StartOutcome ChooseStartOutcome(bool background, bool enabled);

// Whether the program may run at all: the firmware has the feature on and let the program
// read it (refused rights count as disabled, whatever the items say).
bool IsRunnable(bool featureEnabled, bool accessDenied);

enum class Warning {
    FeatureDisabled, // the firmware reports the feature disabled: its setup turns it on
    AccessDenied,    // the library or the device refused the program: it needs the rights
    FirmwareMissing  // the library or the device was not found: nothing to turn on
};

// Why a start that is not enabled cannot run. Refused rights come first: a refused device
// says nothing of the rest. Then a missing library or device, which leaves the firmware's
// items unread, so that "disabled" would send the owner into the setup for nothing.
Warning ChooseWarning(bool accessDenied, bool firmwareMissing);

// The main form is shown when the loop starts only on a normal start with the feature
// enabled; the polling timer starts with it. After a background start both wait for the
// window's first showing.
bool ShowsMainFormAtStart(bool background, bool enabled);
