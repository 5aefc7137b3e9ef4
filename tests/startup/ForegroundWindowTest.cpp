// Bringing the main window to the front: every system call in its order (through recording
// stand-ins, which can also refuse the foreground as a real system may), and real windows
// under the test system, where the window must end up in front, restored and visible.

#include "app/shell/ForegroundWindow.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// --- Recording stand-ins --------------------------------------------------------------------

HWND const kWindow = reinterpret_cast<HWND>(0x1000);
HWND const kOther = reinterpret_cast<HWND>(0x2000);
constexpr DWORD kOwnThread = 11;
constexpr DWORD kOtherThread = 22;

// What the stand-in system does.
struct FakeSystem {
    bool iconic = false;
    HWND foreground = kOther;
    bool refusesForeground = false; // SetForegroundWindow leaves the foreground as it is ...
    bool grantsWithoutLock = false; // ... unless the lock timeout is 0
    bool attachWorks = true;
    bool readsLockTimeout = true;
    DWORD lockTimeout = 200000;
    std::vector<std::string> log;
};
FakeSystem g_fake;

void Log(const std::string& line) {
    g_fake.log.push_back(line);
}

BOOL WINAPI FakeIsIconic(HWND) {
    Log("IsIconic");
    return g_fake.iconic;
}
BOOL WINAPI FakeShowWindow(HWND, int command) {
    Log(command == SW_RESTORE ? "ShowWindow(SW_RESTORE)"
        : command == SW_SHOW  ? "ShowWindow(SW_SHOW)"
                              : "ShowWindow(" + std::to_string(command) + ")");
    if (command == SW_RESTORE)
        g_fake.iconic = false;
    return TRUE;
}
HWND WINAPI FakeGetForegroundWindow() {
    Log("GetForegroundWindow");
    return g_fake.foreground;
}
DWORD WINAPI FakeGetWindowThreadProcessId(HWND window, LPDWORD) {
    Log(window == kWindow ? "GetWindowThreadProcessId(window)"
                          : "GetWindowThreadProcessId(foreground)");
    return window == kWindow ? kOwnThread : kOtherThread;
}
BOOL WINAPI FakeAttachThreadInput(DWORD from, DWORD to, BOOL attach) {
    Log("AttachThreadInput(" + std::to_string(from) + ", " + std::to_string(to) + ", " +
        (attach ? "TRUE" : "FALSE") + ")");
    return g_fake.attachWorks;
}
BOOL WINAPI FakeAllowSetForegroundWindow(DWORD process) {
    Log(process == ASFW_ANY ? "AllowSetForegroundWindow(ASFW_ANY)" : "AllowSetForegroundWindow(?)");
    return TRUE;
}
BOOL WINAPI FakeSetForegroundWindow(HWND window) {
    Log("SetForegroundWindow");
    const bool granted =
        !g_fake.refusesForeground || (g_fake.grantsWithoutLock && g_fake.lockTimeout == 0);
    if (granted)
        g_fake.foreground = window;
    return granted;
}
BOOL WINAPI FakeBringWindowToTop(HWND) {
    Log("BringWindowToTop");
    return TRUE;
}
BOOL WINAPI FakeSystemParametersInfo(UINT action, UINT, PVOID value, UINT flags) {
    const std::string sent = flags == SPIF_SENDCHANGE ? "SPIF_SENDCHANGE" : std::to_string(flags);
    if (action == SPI_GETFOREGROUNDLOCKTIMEOUT) {
        Log("SPI_GETFOREGROUNDLOCKTIMEOUT, " + sent);
        if (!g_fake.readsLockTimeout)
            return FALSE;
        *static_cast<DWORD*>(value) = g_fake.lockTimeout;
        return TRUE;
    }
    if (action == SPI_SETFOREGROUNDLOCKTIMEOUT) {
        g_fake.lockTimeout = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(value));
        Log("SPI_SETFOREGROUNDLOCKTIMEOUT " + std::to_string(g_fake.lockTimeout) + ", " + sent);
        return TRUE;
    }
    Log("SystemParametersInfo(?)");
    return FALSE;
}

const ForegroundCalls kFakeCalls = {FakeIsIconic,
                                    FakeShowWindow,
                                    FakeGetForegroundWindow,
                                    FakeGetWindowThreadProcessId,
                                    FakeAttachThreadInput,
                                    FakeAllowSetForegroundWindow,
                                    FakeSetForegroundWindow,
                                    FakeBringWindowToTop,
                                    FakeSystemParametersInfo};

using Log_ = std::vector<std::string>;

} // namespace

TEST(ForceForegroundWindow, BorrowsTheForegroundThreadsInputForTheMoment) {
    g_fake = {};
    ForceForegroundWindow(kWindow, kFakeCalls);
    EXPECT_EQ(g_fake.log,
              (Log_{"IsIconic", "GetForegroundWindow", "GetWindowThreadProcessId(window)",
                    "GetWindowThreadProcessId(foreground)", "AttachThreadInput(11, 22, TRUE)",
                    "AllowSetForegroundWindow(ASFW_ANY)", "SetForegroundWindow", "BringWindowToTop",
                    "AttachThreadInput(11, 22, FALSE)", "GetForegroundWindow", "IsIconic",
                    "ShowWindow(SW_SHOW)"}));
    EXPECT_EQ(g_fake.foreground, kWindow);
}

TEST(ForceForegroundWindow, RestoresAMinimisedWindowOfTheForegroundThread) {
    g_fake = {};
    g_fake.iconic = true;
    g_fake.foreground = kWindow; // the same thread: nothing to attach
    ForceForegroundWindow(kWindow, kFakeCalls);
    EXPECT_EQ(g_fake.log,
              (Log_{"IsIconic", "ShowWindow(SW_RESTORE)", "GetForegroundWindow",
                    "GetWindowThreadProcessId(window)", "GetWindowThreadProcessId(window)",
                    "AllowSetForegroundWindow(ASFW_ANY)", "SetForegroundWindow", "BringWindowToTop",
                    "GetForegroundWindow", "IsIconic", "ShowWindow(SW_SHOW)"}));
}

TEST(ForceForegroundWindow, LiftsTheForegroundLockOnlyForTheTwoCallsThatNeedIt) {
    g_fake = {};
    g_fake.refusesForeground = true;
    g_fake.grantsWithoutLock = true;
    ForceForegroundWindow(kWindow, kFakeCalls);
    EXPECT_EQ(g_fake.log,
              (Log_{"IsIconic", "GetForegroundWindow", "GetWindowThreadProcessId(window)",
                    "GetWindowThreadProcessId(foreground)", "AttachThreadInput(11, 22, TRUE)",
                    "AllowSetForegroundWindow(ASFW_ANY)", "SetForegroundWindow", "BringWindowToTop",
                    "AttachThreadInput(11, 22, FALSE)", "GetForegroundWindow",
                    "SPI_GETFOREGROUNDLOCKTIMEOUT, 0",
                    "SPI_SETFOREGROUNDLOCKTIMEOUT 0, SPIF_SENDCHANGE", "BringWindowToTop",
                    "SetForegroundWindow", "SPI_SETFOREGROUNDLOCKTIMEOUT 200000, SPIF_SENDCHANGE",
                    "IsIconic", "ShowWindow(SW_SHOW)"}));
    EXPECT_EQ(g_fake.foreground, kWindow);
    EXPECT_EQ(g_fake.lockTimeout, 200000u) << "the user's setting is put back";
}

TEST(ForceForegroundWindow, NeverWritesALockTimeoutItCouldNotRead) {
    g_fake = {};
    g_fake.refusesForeground = true;
    g_fake.readsLockTimeout = false;
    g_fake.attachWorks = false; // and what was not attached is not detached
    g_fake.iconic = true;
    ForceForegroundWindow(kWindow, kFakeCalls);
    EXPECT_EQ(g_fake.log,
              (Log_{"IsIconic", "ShowWindow(SW_RESTORE)", "GetForegroundWindow",
                    "GetWindowThreadProcessId(window)", "GetWindowThreadProcessId(foreground)",
                    "AttachThreadInput(11, 22, TRUE)", "AllowSetForegroundWindow(ASFW_ANY)",
                    "SetForegroundWindow", "BringWindowToTop", "GetForegroundWindow",
                    "SPI_GETFOREGROUNDLOCKTIMEOUT, 0", "BringWindowToTop", "SetForegroundWindow",
                    "IsIconic", "ShowWindow(SW_SHOW)"}));
    EXPECT_EQ(g_fake.lockTimeout, 200000u);
}

// --- Real windows ---------------------------------------------------------------------------

namespace {

void RegisterPlainClass() {
    static const bool registered = [] {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        windowClass.lpszClassName = "KvForegroundTest";
        return RegisterClassA(&windowClass) != 0;
    }();
    ASSERT_TRUE(registered);
}

HWND NewWindow(const char* title, int x) {
    return CreateWindowExA(0, "KvForegroundTest", title, WS_OVERLAPPEDWINDOW, x, 100, 200, 150,
                           nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

// Another program's window in front: a window on a thread of its own, shown and made the
// foreground window by that thread, which keeps handling its messages.
class ForeignForeground {
public:
    ForeignForeground() {
        m_thread = CreateThread(nullptr, 0, &ForeignForeground::Run, this, 0, &m_threadId);
        WaitForSingleObject(m_ready, INFINITE);
    }
    ~ForeignForeground() {
        PostThreadMessageA(m_threadId, WM_QUIT, 0, 0);
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
        CloseHandle(m_ready);
    }
    ForeignForeground(const ForeignForeground&) = delete;
    ForeignForeground& operator=(const ForeignForeground&) = delete;

    HWND Get() const { return m_window; }

private:
    static DWORD WINAPI Run(void* self) {
        auto* me = static_cast<ForeignForeground*>(self);
        me->m_window = NewWindow("foreign", 500);
        ShowWindow(me->m_window, SW_SHOW);
        SetForegroundWindow(me->m_window);
        Pump();
        SetEvent(me->m_ready);
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0)
            DispatchMessageA(&msg);
        DestroyWindow(me->m_window);
        return 0;
    }

    HANDLE m_ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HWND m_window = nullptr;
    DWORD m_threadId = 0;
    HANDLE m_thread = nullptr;
};

} // namespace

TEST(ForceForegroundWindow, TakesTheForegroundFromAnotherThreadsWindow) {
    RegisterPlainClass();
    const DWORD timeoutBefore = [] {
        DWORD t = 0;
        SystemParametersInfoA(SPI_GETFOREGROUNDLOCKTIMEOUT, 0, &t, 0);
        return t;
    }();

    HWND window = NewWindow("ours", 100);
    ASSERT_NE(window, nullptr);
    ShowWindow(window, SW_SHOW);
    ShowWindow(window, SW_MINIMIZE);
    Pump();
    ASSERT_TRUE(IsIconic(window));
    {
        ForeignForeground foreign;
        ASSERT_EQ(GetForegroundWindow(), foreign.Get());

        ForceForegroundWindow(window);
        Pump();
        EXPECT_EQ(GetForegroundWindow(), window);
        EXPECT_FALSE(IsIconic(window));
        EXPECT_TRUE(IsWindowVisible(window));
    }
    DWORD timeoutAfter = 0;
    SystemParametersInfoA(SPI_GETFOREGROUNDLOCKTIMEOUT, 0, &timeoutAfter, 0);
    EXPECT_EQ(timeoutAfter, timeoutBefore);
    DestroyWindow(window);
}

TEST(ForceForegroundWindow, ShowsAHiddenWindowInFront) {
    RegisterPlainClass();
    HWND window = NewWindow("hidden", 100);
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(IsWindowVisible(window));
    ForeignForeground foreign;

    ForceForegroundWindow(window);
    Pump();
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(GetForegroundWindow(), window);
    DestroyWindow(window);
}
