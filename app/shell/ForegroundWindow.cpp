#include "app/shell/ForegroundWindow.h"

const ForegroundCalls& SystemForegroundCalls() {
    static const ForegroundCalls calls = {IsIconic,
                                          ShowWindow,
                                          GetForegroundWindow,
                                          GetWindowThreadProcessId,
                                          AttachThreadInput,
                                          AllowSetForegroundWindow,
                                          SetForegroundWindow,
                                          BringWindowToTop,
                                          SystemParametersInfoA};
    return calls;
}

void ForceForegroundWindow(HWND window) {
    ForceForegroundWindow(window, SystemForegroundCalls());
}

void ForceForegroundWindow(HWND window, const ForegroundCalls& calls) {
    if (calls.isIconic(window))
        calls.showWindow(window, SW_RESTORE);

    HWND foreground = calls.getForegroundWindow();
    const DWORD ownThread = calls.getWindowThreadProcessId(window, nullptr);
    const DWORD foregroundThread = calls.getWindowThreadProcessId(foreground, nullptr);
    bool attached = false;
    if (ownThread != foregroundThread)
        attached = calls.attachThreadInput(ownThread, foregroundThread, TRUE) != FALSE;

    calls.allowSetForegroundWindow(ASFW_ANY);
    calls.setForegroundWindow(window);
    calls.bringWindowToTop(window);

    if (attached)
        calls.attachThreadInput(ownThread, foregroundThread, FALSE);

    if (calls.getForegroundWindow() != window) {
        // Only a timeout that was read is ever written back: the setting is the user's.
        DWORD lockTimeout = 0;
        const bool read =
            calls.systemParametersInfo(SPI_GETFOREGROUNDLOCKTIMEOUT, 0, &lockTimeout, 0) != FALSE;
        if (read)
            calls.systemParametersInfo(SPI_SETFOREGROUNDLOCKTIMEOUT, 0, nullptr, SPIF_SENDCHANGE);
        calls.bringWindowToTop(window);
        calls.setForegroundWindow(window);
        if (read)
            calls.systemParametersInfo(SPI_SETFOREGROUNDLOCKTIMEOUT, 0,
                                       reinterpret_cast<PVOID>(static_cast<UINT_PTR>(lockTimeout)),
                                       SPIF_SENDCHANGE);
    }

    calls.showWindow(window, calls.isIconic(window) ? SW_RESTORE : SW_SHOW);
}
