#include "Launch.h"

#include "ProcessSample.h"

#include "vcl/win/Handles.h"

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
                if (painted) {
                    result.paintedMs = clock.Milliseconds();
                    result.painted = true;
                    return result;
                }
            }
        }
        if (clock.Milliseconds() > request.timeoutMs) {
            result.error = result.visibleMs < 0 ? "no visible window matched in time"
                                                : "the window was not painted in time";
            return result;
        }
        Sleep(1);
    }
}

} // namespace measure
