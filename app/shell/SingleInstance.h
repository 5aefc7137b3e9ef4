#pragma once
// One running copy per user session. The first start holds a named mutex until it ends; a
// later start finds the mutex taken, wakes the first copy's main window and ends.
//
//   SingleInstance instance;
//   if (!instance.IsFirst()) {
//       WakeFirstInstance();
//       return 0;
//   }
//   ... the program runs; `instance` lives until the entry point returns

#include <windows.h>

// The same in every start of the program: a GUID without braces, 36 characters.
constexpr char kSingleInstanceMutexName[] = "6B6F3043-0D0B-4F95-B29C-F5AB21A92C17";

// How a later start finds the first one's main window: its window class (named after the
// form's class) and its caption.
constexpr char kMainFormClassName[] = "TMainForm";
constexpr char kMainFormTitle[] = "K.Velta";

// How long a later start waits for the first one to take the wake-up. A first copy that is
// hung must not hang every later start with it.
constexpr DWORD kWakeTimeoutMs = 5000;

class SingleInstance {
public:
    // Creates the mutex, owned by this start, or opens the one that already exists.
    explicit SingleInstance(const char* mutexName = kSingleInstanceMutexName);
    ~SingleInstance();

    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // False when the mutex already existed, or exists but refuses this start (a copy with
    // higher rights made it): another copy runs. Any other failure to create it lets this
    // start run, as the only one it can know of.
    bool IsFirst() const { return m_first; }

private:
    HANDLE m_mutex = nullptr;
    bool m_first = true;
};

enum class WakeResult {
    NoWindow, // no main window yet (the first copy is still starting): nothing sent
    Woken,    // the first copy handled the wake-up message
    NoAnswer  // it did not answer within the time allowed, or is hung
};

// Finds the first copy's main window, allows it to take the foreground and sends it the
// tagged wake-up (WM_USER+3, wParam 0x55, lParam 0), waiting at most timeoutMs.
WakeResult WakeFirstInstance(DWORD timeoutMs = kWakeTimeoutMs);
