#include "app/shell/SingleInstance.h"

#include "app/shell/WindowCommand.h"

SingleInstance::SingleInstance(const char* mutexName) {
    // A successful creation need not clear the thread's last error.
    SetLastError(ERROR_SUCCESS);
    m_mutex = CreateMutexA(nullptr, TRUE, mutexName);
    const DWORD error = GetLastError();
    // A copy started with higher rights (the logon task runs with the highest available)
    // made a mutex this start may not open with full access: it still runs.
    m_first = error != ERROR_ALREADY_EXISTS && error != ERROR_ACCESS_DENIED;
}

SingleInstance::~SingleInstance() {
    if (m_mutex != nullptr)
        CloseHandle(m_mutex);
}

WakeResult WakeFirstInstance(DWORD timeoutMs) {
    HWND first = FindWindowA(kMainFormClassName, kMainFormTitle);
    if (first == nullptr)
        return WakeResult::NoWindow;
    // Only the foreground process may hand the foreground on; the first copy is not it.
    AllowSetForegroundWindow(ASFW_ANY);
    DWORD_PTR answer = 0;
    const LRESULT sent = SendMessageTimeoutA(first, kWakeMessage, kCommandTag, 0, SMTO_ABORTIFHUNG,
                                             timeoutMs, &answer);
    return sent != 0 ? WakeResult::Woken : WakeResult::NoAnswer;
}
