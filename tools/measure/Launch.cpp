#include "Launch.h"

#include "ProcessSample.h"

#include "vcl/win/Handles.h"

#include <tlhelp32.h>

#include <algorithm>
#include <cctype>

namespace measure {

namespace {

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A 32-bit top-down picture of a part of the screen, read back through the display.
class ScreenPicture {
public:
    ScreenPicture(int width, int height) : m_width(width), m_height(height) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_bitmap =
            vcl::GdiBitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        m_bits = static_cast<const unsigned char*>(bits);
        m_dc = vcl::CreateMemoryDC();
    }

    // Copies the screen from (x, y) on; false when the display refused.
    bool Capture(int x, int y) {
        if (!m_bitmap || !m_dc)
            return false;
        vcl::WindowDC screen(nullptr);
        vcl::SelectGuard select(m_dc.Get(), m_bitmap.Get());
        const BOOL copied =
            BitBlt(m_dc.Get(), 0, 0, m_width, m_height, screen.Get(), x, y, SRCCOPY | CAPTUREBLT);
        GdiFlush();
        return copied != FALSE;
    }

    COLORREF At(int x, int y) const {
        if (m_bits == nullptr || x < 0 || y < 0 || x >= m_width || y >= m_height)
            return CLR_INVALID;
        const unsigned char* p = m_bits + (static_cast<std::size_t>(y) * m_width + x) * 4;
        return RGB(p[2], p[1], p[0]);
    }

private:
    int m_width;
    int m_height;
    vcl::GdiBitmap m_bitmap;
    vcl::OwnedDC m_dc;
    const unsigned char* m_bits = nullptr;
};

class Stopwatch {
public:
    Stopwatch() {
        QueryPerformanceFrequency(&m_frequency);
        QueryPerformanceCounter(&m_start);
    }
    double Milliseconds() const {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        return 1000.0 * static_cast<double>(now.QuadPart - m_start.QuadPart) /
               static_cast<double>(m_frequency.QuadPart);
    }

private:
    LARGE_INTEGER m_frequency;
    LARGE_INTEGER m_start;
};

double Milliseconds(const FILETIME& time) {
    ULARGE_INTEGER value;
    value.LowPart = time.dwLowDateTime;
    value.HighPart = time.dwHighDateTime;
    return static_cast<double>(value.QuadPart) / 10000.0;
}

// The user and kernel time of every thread of the process so far. Wine's GetProcessTimes
// gives another process's times as 0, its GetThreadTimes reads them from the system.
double ProcessCpuMs(DWORD processId) {
    HANDLE taken = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (taken == INVALID_HANDLE_VALUE)
        return -1;
    const OwnedProcess snapshot(taken);
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    double total = 0;
    for (BOOL more = Thread32First(snapshot.Get(), &entry); more;
         more = Thread32Next(snapshot.Get(), &entry)) {
        if (entry.th32OwnerProcessID != processId)
            continue;
        const OwnedProcess thread(
            OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ThreadID));
        FILETIME created, ended, kernel, user;
        if (thread.Get() != nullptr &&
            GetThreadTimes(thread.Get(), &created, &ended, &kernel, &user))
            total += Milliseconds(kernel) + Milliseconds(user);
    }
    return total;
}

// Waits on its own thread for the program's first frame handled (WaitForInputIdle) and
// takes the time and the program's CPU time the moment it returns.
class IdleWatch {
public:
    IdleWatch(HANDLE process, DWORD processId, const Stopwatch& clock, DWORD timeoutMs)
        : m_process(process), m_processId(processId), m_clock(clock), m_timeoutMs(timeoutMs) {
        m_thread = OwnedProcess(CreateThread(nullptr, 0, &IdleWatch::Run, this, 0, nullptr));
    }
    ~IdleWatch() { Finish(); }
    IdleWatch(const IdleWatch&) = delete;
    IdleWatch& operator=(const IdleWatch&) = delete;

    // Waits for the watching thread; true once the times are there.
    bool Finish() {
        if (m_thread.Get() != nullptr)
            WaitForSingleObject(m_thread.Get(), INFINITE);
        return m_idleMs >= 0;
    }
    bool Done() const {
        return m_thread.Get() == nullptr || WaitForSingleObject(m_thread.Get(), 0) == WAIT_OBJECT_0;
    }
    double IdleMs() const { return m_idleMs; }
    double CpuMs() const { return m_cpuMs; }

private:
    static DWORD WINAPI Run(void* self) {
        auto& watch = *static_cast<IdleWatch*>(self);
        if (WaitForInputIdle(watch.m_process, watch.m_timeoutMs) == 0) {
            watch.m_idleMs = watch.m_clock.Milliseconds();
            watch.m_cpuMs = ProcessCpuMs(watch.m_processId);
        }
        return 0;
    }

    HANDLE m_process;
    DWORD m_processId;
    const Stopwatch& m_clock;
    DWORD m_timeoutMs;
    double m_idleMs = -1;
    double m_cpuMs = -1;
    OwnedProcess m_thread; // a thread handle, closed the same way
};

} // namespace

std::vector<char> EnvironmentBlock(const std::vector<std::pair<std::string, std::string>>& extra) {
    std::vector<std::string> entries;
    if (char* strings = GetEnvironmentStringsA()) {
        for (const char* p = strings; *p != '\0'; p += std::char_traits<char>::length(p) + 1)
            entries.emplace_back(p);
        FreeEnvironmentStringsA(strings);
    }
    for (const auto& [name, value] : extra) {
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [&name = name](const std::string& entry) {
                                         // Entries such as "=C:=C:\" name drives; keep them.
                                         const auto equals = entry.find('=', 1);
                                         return SameName(entry.substr(0, equals), name);
                                     }),
                      entries.end());
        entries.push_back(name + "=" + value);
    }
    std::vector<char> block;
    for (const std::string& entry : entries) {
        block.insert(block.end(), entry.begin(), entry.end());
        block.push_back('\0');
    }
    block.push_back('\0');
    return block;
}

LaunchResult LaunchUntilPainted(const LaunchRequest& request) {
    LaunchResult result;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    ScreenPicture before(screenWidth, screenHeight);
    if (!request.colourGiven && !before.Capture(0, 0)) {
        result.error = "cannot read the screen back";
        return result;
    }
    ScreenPicture probe(1, 1);
    std::vector<char> environment = EnvironmentBlock(request.environment);
    std::vector<char> commandLine(request.commandLine.begin(), request.commandLine.end());
    commandLine.push_back('\0');

    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION created = {};
    const Stopwatch clock;
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, environment.data(),
                        nullptr, &startup, &created)) {
        result.error = "CreateProcess failed with error " + std::to_string(GetLastError());
        return result;
    }
    const OwnedProcess process(created.hProcess);
    const OwnedProcess thread(created.hThread);
    result.processId = created.dwProcessId;
    IdleWatch idle(process.Get(), created.dwProcessId, clock, request.timeoutMs);
    const auto takeIdle = [&] {
        if (idle.Finish()) {
            result.idleMs = idle.IdleMs();
            result.idleCpuMs = idle.CpuMs();
        }
    };

    for (;;) {
        if (WaitForSingleObject(process.Get(), 0) == WAIT_OBJECT_0) {
            DWORD code = 0;
            GetExitCodeProcess(process.Get(), &code);
            result.error = "the program ended (exit code " + std::to_string(code) +
                           ") before its window was painted";
            return result;
        }
        if (HWND window = FindProcessWindow(result.processId, request.window, true)) {
            const double now = clock.Milliseconds();
            if (result.visibleMs < 0)
                result.visibleMs = now;
            RECT r = {};
            GetWindowRect(window, &r);
            const int x = r.left + (request.probeGiven ? request.probe.x : (r.right - r.left) / 2);
            const int y = r.top + (request.probeGiven ? request.probe.y : (r.bottom - r.top) / 2);
            if (probe.Capture(x, y)) {
                const COLORREF shown = probe.At(0, 0);
                const bool painted =
                    request.colourGiven ? shown == request.colour : shown != before.At(x, y);
                if (painted && result.paintedMs < 0)
                    result.paintedMs = clock.Milliseconds();
                if (result.paintedMs >= 0 && idle.Done()) {
                    result.painted = true;
                    takeIdle();
                    return result;
                }
            }
        }
        if (clock.Milliseconds() > request.timeoutMs) {
            takeIdle();
            result.error = result.visibleMs < 0 ? "no visible window matched in time"
                                                : "the window was not painted in time";
            return result;
        }
        Sleep(1);
    }
}

} // namespace measure
