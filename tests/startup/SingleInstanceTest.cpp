// The single-instance mutex and the wake-up a later start sends: to a window that answers,
// to none, to one of the right class with another title, and to one whose thread is stuck.

#include "app/shell/SingleInstance.h"

#include "app/shell/WindowCommand.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

// A name of the tests' own, so that no running program can take part.
const std::string kTestMutexName = "K.Velta test " + std::to_string(GetCurrentProcessId());

struct Received {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    int count = 0;
};
Received g_received;

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kWakeMessage) {
        g_received = {message, wParam, lParam, g_received.count + 1};
        return 1;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void RegisterMainFormClass() {
    static const bool registered = [] {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = RecordingProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = kMainFormClassName;
        return RegisterClassA(&windowClass) != 0;
    }();
    ASSERT_TRUE(registered);
}

// A first instance's main window on a thread of its own, which handles its messages until
// it is told to quit, or (stuck) does not look at them until it is released.
class FirstInstanceWindow {
public:
    FirstInstanceWindow(const char* title, bool stuck) : m_title(title), m_stuck(stuck) {
        RegisterMainFormClass();
        m_thread = CreateThread(nullptr, 0, &FirstInstanceWindow::Run, this, 0, &m_threadId);
        WaitForSingleObject(m_created, INFINITE);
    }
    ~FirstInstanceWindow() {
        SetEvent(m_release);
        // Creating the window gave the thread its message queue.
        PostThreadMessageA(m_threadId, WM_QUIT, 0, 0);
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
        CloseHandle(m_release);
        CloseHandle(m_created);
    }
    FirstInstanceWindow(const FirstInstanceWindow&) = delete;
    FirstInstanceWindow& operator=(const FirstInstanceWindow&) = delete;

    HWND Get() const { return m_window; }

private:
    static DWORD WINAPI Run(void* self) {
        static_cast<FirstInstanceWindow*>(self)->Loop();
        return 0;
    }
    void Loop() {
        m_window = CreateWindowExA(0, kMainFormClassName, m_title, WS_POPUP, 0, 0, 10, 10, nullptr,
                                   nullptr, GetModuleHandleA(nullptr), nullptr);
        SetEvent(m_created);
        if (m_stuck)
            WaitForSingleObject(m_release, INFINITE);
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0)
            DispatchMessageA(&msg);
        DestroyWindow(m_window);
    }

    const char* m_title;
    bool m_stuck;
    HANDLE m_created = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE m_release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HWND m_window = nullptr;
    DWORD m_threadId = 0;
    HANDLE m_thread = nullptr;
};

} // namespace

TEST(SingleInstance, TheMutexNameIsAFixedGuid) {
    const std::string name = kSingleInstanceMutexName;
    ASSERT_EQ(name.size(), 36u);
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23)
            EXPECT_EQ(name[i], '-') << i;
        else
            EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(name[i]))) << i;
    }
}

TEST(SingleInstance, LaterStartsFindTheFirstUntilItEnds) {
    {
        SingleInstance first(kTestMutexName.c_str());
        EXPECT_TRUE(first.IsFirst());
        {
            SingleInstance second(kTestMutexName.c_str());
            EXPECT_FALSE(second.IsFirst());
        }
        // A later start that ended does not free the first one's claim.
        SingleInstance third(kTestMutexName.c_str());
        EXPECT_FALSE(third.IsFirst());
    }
    SingleInstance afterTheEnd(kTestMutexName.c_str());
    EXPECT_TRUE(afterTheEnd.IsFirst());
}

TEST(SingleInstance, AMutexThatRefusesThisStartIsAnotherCopy) {
    // What a copy with higher rights leaves a plain start: a mutex whose access list grants
    // it nothing (an empty DACL), so opening it with full access is refused.
    SECURITY_DESCRIPTOR descriptor;
    ASSERT_TRUE(InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION));
    ACL acl;
    ASSERT_TRUE(InitializeAcl(&acl, sizeof(acl), ACL_REVISION));
    ASSERT_TRUE(SetSecurityDescriptorDacl(&descriptor, TRUE, &acl, FALSE));
    SECURITY_ATTRIBUTES attributes = {sizeof(attributes), &descriptor, FALSE};
    HANDLE elevated = CreateMutexA(&attributes, TRUE, kTestMutexName.c_str());
    ASSERT_NE(elevated, nullptr);
    SetLastError(ERROR_SUCCESS);
    HANDLE plain = CreateMutexA(nullptr, TRUE, kTestMutexName.c_str());
    ASSERT_EQ(plain, nullptr) << "the rig does not refuse the access";
    ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

    SingleInstance later(kTestMutexName.c_str());
    EXPECT_FALSE(later.IsFirst());
    CloseHandle(elevated);
}

TEST(SingleInstance, ItsNameIsHeldByTheProgramsMutexObject) {
    SingleInstance instance;
    ASSERT_TRUE(instance.IsFirst());
    HANDLE opened = OpenMutexA(SYNCHRONIZE, FALSE, kSingleInstanceMutexName);
    ASSERT_NE(opened, nullptr) << "a mutex of that name exists while the instance lives";
    // Initially owned by the start that made it: this thread may take it again.
    EXPECT_EQ(WaitForSingleObject(opened, 0), WAIT_OBJECT_0);
    ReleaseMutex(opened);
    CloseHandle(opened);
}

TEST(WakeFirstInstance, SendsTheTaggedWakeUpToTheFirstMainWindow) {
    FirstInstanceWindow first(kMainFormTitle, false);
    ASSERT_NE(first.Get(), nullptr);
    g_received = {};
    EXPECT_EQ(WakeFirstInstance(), WakeResult::Woken);
    EXPECT_EQ(g_received.count, 1);
    EXPECT_EQ(g_received.message, static_cast<UINT>(WM_USER + 3));
    EXPECT_EQ(g_received.wParam, 0x55u);
    EXPECT_EQ(g_received.lParam, 0);
}

TEST(WakeFirstInstance, WithoutTheMainWindowNothingIsSent) {
    EXPECT_EQ(FindWindowA(kMainFormClassName, kMainFormTitle), nullptr);
    EXPECT_EQ(WakeFirstInstance(), WakeResult::NoWindow);

    // The class alone is not enough: the title must be the program's.
    FirstInstanceWindow other("K.Velta gallery", false);
    g_received = {};
    EXPECT_EQ(WakeFirstInstance(), WakeResult::NoWindow);
    EXPECT_EQ(g_received.count, 0);
}

TEST(WakeFirstInstance, AStuckFirstInstanceDoesNotHoldTheLaterStart) {
    FirstInstanceWindow stuck(kMainFormTitle, true);
    ASSERT_NE(stuck.Get(), nullptr);
    g_received = {};
    EXPECT_EQ(WakeFirstInstance(200), WakeResult::NoAnswer);
    EXPECT_EQ(g_received.count, 0);
}
