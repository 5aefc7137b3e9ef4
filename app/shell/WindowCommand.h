#pragma once
// What a message to the main form or to the application's hidden window asks the program
// to do. Other processes, a second instance and the system send these; the main form and
// the application hook carry out the answer.
//
// A command is tagged when the low byte of wParam is 0x55 ('U'); the other bytes of wParam
// and all of lParam are ignored, so 0x155 is tagged and 0x54 is not.
//
//   to the main form:  WM_USER+0 close, +1 minimise, +2 and +3 show (+3 is what a second
//                      instance sends), +6 foreground; WM_POWERBROADCAST resume notices;
//                      the system's close command (WM_SYSCOMMAND / SC_CLOSE, Alt+F4)
//                      hides the main window, as its close button does
//   to the application window (the hook, before dispatch): the registered broadcast
//                      message, and the close request WM_SYSCOMMAND / SC_CLOSE
//
// The controller is there only once its view is complete: never on the warning path, not
// while it builds the view, and not after building it failed. A command that needs it is
// then ignored (taken as handled, with no effect), except that a show command (a second
// start) brings the warning dialog to the front when it shows.

#include <cstdint>

// Message numbers as the system defines them (this header stays free of <windows.h>).
constexpr unsigned kMessageUser = 0x0400;            // WM_USER
constexpr unsigned kMessagePowerBroadcast = 0x0218;  // WM_POWERBROADCAST
constexpr unsigned kMessageSysCommand = 0x0112;      // WM_SYSCOMMAND
constexpr std::uintptr_t kSysCommandClose = 0xF060;  // SC_CLOSE
constexpr std::uintptr_t kPowerResumeCritical = 6;   // PBT_APMRESUMECRITICAL
constexpr std::uintptr_t kPowerResumeSuspend = 7;    // PBT_APMRESUMESUSPEND
constexpr std::uintptr_t kPowerResumeAutomatic = 18; // PBT_APMRESUMEAUTOMATIC

constexpr unsigned kCommandTag = 0x55;
// A second instance wakes the first with this message, wParam kCommandTag, lParam 0.
constexpr unsigned kWakeMessage = kMessageUser + 3;
// The name under which the broadcast message is registered.
constexpr char kBroadcastMessageName[] = "WM_VELM_BROADCAST_MESSAGE";

constexpr bool IsTagged(std::uintptr_t wParam) {
    return (wParam & 0xFF) == kCommandTag;
}

enum class MainFormCommand {
    Default,        // not a command: the default processing (untagged WM_USER commands)
    Ignore,         // handled, no effect, result 0
    Close,          // close the main form: the program ends
    Minimize,       // minimise the application
    ShowMainWindow, // the controller shows the main window and brings it to the front
    FrontWarning,   // no controller: the warning dialog, when it shows, comes to the front
    Foreground,     // SetForegroundWindow with the main form's window
    HideMainWindow, // the controller hides the main window; the program goes on
    Resume          // the controller applies the stored mode again and polls
};

// Every WM_POWERBROADCAST is handled (Resume or Ignore), never passed on, and answered 0.
// The system's close command counts with its low four bits masked, as the system asks.
MainFormCommand ReadMainFormCommand(unsigned message, std::uintptr_t wParam, bool hasController);

enum class HookCommand {
    Unhandled,     // dispatched as usual
    Handled,       // kept from dispatch, no effect
    HideMainWindow // kept from dispatch; the controller hides the main window
};

// Only messages to the application's own hidden window count. broadcastMessage is the id
// RegisterWindowMessageA gave, 0 when registration failed (then no message is the
// broadcast). The close request must be SC_CLOSE exactly: its low four bits are not masked.
HookCommand ReadApplicationMessage(bool toApplicationWindow, unsigned message,
                                   std::uintptr_t wParam, unsigned broadcastMessage,
                                   bool hasController);
