#include "app/shell/WindowCommand.h"

MainFormCommand ReadMainFormCommand(unsigned message, std::uintptr_t wParam, bool hasController) {
    if (message == kMessagePowerBroadcast) {
        const bool resume = wParam == kPowerResumeCritical || wParam == kPowerResumeSuspend ||
                            wParam == kPowerResumeAutomatic;
        return resume && hasController ? MainFormCommand::Resume : MainFormCommand::Ignore;
    }
    // The system uses the low four bits of its commands for itself.
    if (message == kMessageSysCommand && (wParam & 0xFFF0) == kSysCommandClose)
        return hasController ? MainFormCommand::HideMainWindow : MainFormCommand::Default;
    if (message < kMessageUser || message > kMessageUser + 6 || !IsTagged(wParam))
        return MainFormCommand::Default;
    switch (message - kMessageUser) {
    case 0:
        return MainFormCommand::Close;
    case 1:
        return MainFormCommand::Minimize;
    case 2:
    case 3:
        return hasController ? MainFormCommand::ShowMainWindow : MainFormCommand::FrontWarning;
    case 6:
        return MainFormCommand::Foreground;
    default:
        return MainFormCommand::Default;
    }
}

HookCommand ReadApplicationMessage(bool toApplicationWindow, unsigned message,
                                   std::uintptr_t wParam, unsigned broadcastMessage,
                                   bool hasController) {
    if (!toApplicationWindow)
        return HookCommand::Unhandled;
    if (broadcastMessage != 0 && message == broadcastMessage) {
        // The second byte of a tagged broadcast carries a command code; no code has an
        // action, so a tagged broadcast is only kept from dispatch.
        return IsTagged(wParam) ? HookCommand::Handled : HookCommand::Unhandled;
    }
    if (message == kMessageSysCommand && wParam == kSysCommandClose)
        return hasController ? HookCommand::HideMainWindow : HookCommand::Handled;
    return HookCommand::Unhandled;
}
