#pragma once
// Starts a program and waits until its main window is painted on the screen and it has
// handled its first frame, timing each from just before CreateProcess.
//
// "First frame handled" is when WaitForInputIdle returns: the program has run its start
// and waits for input for the first time. A second thread of the helper waits for it and,
// the moment it returns, adds up the CPU time of the program's threads so far. Timed here,
// inside the helper that starts the program, neither figure holds the helper's own start.
//
// "Painted" is judged from outside, as a user would see it: the main window is visible
// and the screen, read back through the display, shows the window's own pixel at the
// probe point (the window's centre unless given). That pixel must differ from what the
// screen showed there before the start or, when a colour is given, be that colour. Wine
// maps a window before its first paint with nothing drawn in it, so visibility alone is
// not "painted".

#include "TargetWindow.h"

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace measure {

struct LaunchRequest {
    std::string commandLine; // the executable and its arguments, quoted where needed
    // Variables added to (or replaced in) this process's environment for the program.
    std::vector<std::pair<std::string, std::string>> environment;
    WindowQuery window;
    bool probeGiven = false;
    POINT probe = {}; // from the window's top-left corner
    bool colourGiven = false;
    COLORREF colour = 0;
    DWORD timeoutMs = 60000;
};

struct LaunchResult {
    bool painted = false;
    DWORD processId = 0;
    double visibleMs = -1;
    double paintedMs = -1;
    double idleMs = -1;    // WaitForInputIdle returned; -1 when it failed or timed out
    double idleCpuMs = -1; // user and kernel time of the program's threads at that moment
    std::string error;
};

// The program keeps running after this returns, also when it failed to paint in time.
LaunchResult LaunchUntilPainted(const LaunchRequest& request);

// The environment block CreateProcessA takes: this process's variables with the given
// ones added or replaced (names compared without case, as Windows does).
std::vector<char> EnvironmentBlock(const std::vector<std::pair<std::string, std::string>>& extra);

} // namespace measure
