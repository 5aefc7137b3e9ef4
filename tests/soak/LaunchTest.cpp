// The measuring rig's side inside Wine, on a real program: it starts the yardstick, sees
// its window painted on the screen, reads its figures from outside, hides and shows it,
// and hands the program its environment.

#include "Launch.h"
#include "ProcessSample.h"
#include "TargetWindow.h"
#include "support/GdiCount.h"

#include "rtl/Library.h"

#include <windowsx.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace measure;

namespace {

std::string YardstickPath() {
    return rtl::ExecutableFolder() + "..\\..\\tools\\minimal-window\\kvelta-minimal-window.exe";
}

constexpr COLORREF kYardstickColour = RGB(38, 61, 61);

COLORREF ScreenPixel(int x, int y) {
    HDC screen = GetDC(nullptr);
    const COLORREF pixel = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return pixel;
}

// Ends the launched program whatever the test found, and waits until the display no longer
// shows its window, so that the next start begins on a screen without it.
class Launched {
public:
    explicit Launched(const LaunchRequest& request) : m_result(LaunchUntilPainted(request)) {}
    ~Launched() {
        RECT r = {};
        if (HWND window = FindProcessWindow(m_result.processId, {"KvMinimalWindow", ""}, false))
            GetWindowRect(window, &r);
        const OwnedProcess process(
            OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, m_result.processId));
        if (process) {
            TerminateProcess(process.Get(), 0);
            WaitForSingleObject(process.Get(), 20000);
        }
        const int x = (r.left + r.right) / 2;
        const int y = (r.top + r.bottom) / 2;
        for (int i = 0; i < 1000 && ScreenPixel(x, y) == kYardstickColour; ++i)
            Sleep(5);
    }
    Launched(const Launched&) = delete;
    Launched& operator=(const Launched&) = delete;

    const LaunchResult& Result() const { return m_result; }

private:
    LaunchResult m_result;
};

bool WaitUntilVisible(HWND window, bool visible) {
    for (int i = 0; i < 4000; ++i) {
        if ((IsWindowVisible(window) != FALSE) == visible)
            return true;
        Sleep(5);
    }
    return false;
}

LaunchRequest YardstickRequest() {
    LaunchRequest request;
    request.commandLine = "\"" + YardstickPath() + "\"";
    request.window = {"KvMinimalWindow", "K.Velta yardstick"};
    return request;
}

} // namespace

TEST(MeasureRig, SeesTheYardstickPaintedByItsColourOrByAChangeOnScreen) {
    struct Case {
        const char* name;
        bool colourGiven;
        bool probeGiven;
    } cases[] = {
        {"the colour at the window's centre", true, false},
        {"a change on screen at the window's centre", false, false},
        {"a change on screen at a given point", false, true},
    };
    for (const Case& c : cases) {
        LaunchRequest request = YardstickRequest();
        request.colourGiven = c.colourGiven;
        request.colour = kYardstickColour;
        request.probeGiven = c.probeGiven;
        request.probe = {3, 4};
        const Launched launched(request);
        const LaunchResult& r = launched.Result();
        ASSERT_TRUE(r.painted) << c.name << ": " << r.error;
        EXPECT_GE(r.visibleMs, 0.0) << c.name;
        EXPECT_GE(r.paintedMs, r.visibleMs) << c.name;
        // Its first frame was handled and its start took CPU time of its own.
        EXPECT_GT(r.idleMs, 0.0) << c.name;
        EXPECT_GT(r.idleCpuMs, 0.0) << c.name;
        EXPECT_NE(FindProcessWindow(r.processId, request.window, true), nullptr) << c.name;
    }
}

TEST(MeasureRig, AWrongColourIsNeverTakenForPainted) {
    LaunchRequest request = YardstickRequest();
    request.colourGiven = true;
    request.colour = RGB(1, 2, 3);
    request.timeoutMs = 3000;
    const Launched launched(request);
    EXPECT_FALSE(launched.Result().painted);
    EXPECT_EQ(launched.Result().error, "the window was not painted in time");
    // It handled its first frame all the same.
    EXPECT_GT(launched.Result().idleMs, 0.0);
}

TEST(MeasureRig, ReadsTheFiguresOfAnotherProgram) {
    const Launched launched(YardstickRequest());
    ASSERT_TRUE(launched.Result().painted) << launched.Result().error;
    const OwnedProcess process(OpenProcess(kSampleAccess, FALSE, launched.Result().processId));
    ASSERT_TRUE(process);
    const ProcessSample s = SampleProcess(process.Get());
    KV_SKIP_WITHOUT_GDI_COUNT(s.gdiObjects);
    EXPECT_GT(s.privateBytes, 0);
    EXPECT_GT(s.workingSet, 0);
    EXPECT_GT(s.privateCommit, 0);
    EXPECT_GT(s.gdiObjects, 0);
    EXPECT_GE(s.userObjects, 1) << "its window at least";
    EXPECT_GT(s.kernelHandles, 0);
}

TEST(MeasureRig, HidesAndShowsByEitherCommand) {
    const Launched launched(YardstickRequest());
    ASSERT_TRUE(launched.Result().painted) << launched.Result().error;
    const DWORD pid = launched.Result().processId;
    HWND window = FindProcessWindow(pid, {"KvMinimalWindow", ""}, true);
    ASSERT_NE(window, nullptr);
    const WindowQuery noApplication{"NoSuchClass", ""};

    WindowCommand command;
    std::string error;
    ASSERT_TRUE(ParseWindowCommand("showwindow", command, error));
    ASSERT_TRUE(ApplyWindowCommand(pid, window, noApplication, command, false, error)) << error;
    EXPECT_TRUE(WaitUntilVisible(window, false));
    ASSERT_TRUE(ApplyWindowCommand(pid, window, noApplication, command, true, error)) << error;
    EXPECT_TRUE(WaitUntilVisible(window, true));

    // A command for the application window needs one.
    ASSERT_TRUE(ParseWindowCommand("post:app:0x10:0:0", command, error));
    EXPECT_FALSE(ApplyWindowCommand(pid, window, noApplication, command, false, error));
    EXPECT_NE(error.find("NoSuchClass"), std::string::npos) << error;

    // WM_CLOSE posted to the main window reaches the program, which ends.
    ASSERT_TRUE(ParseWindowCommand("post:main:0x10:0:0", command, error));
    ASSERT_TRUE(ApplyWindowCommand(pid, window, noApplication, command, false, error)) << error;
    const OwnedProcess process(OpenProcess(SYNCHRONIZE, FALSE, pid));
    ASSERT_TRUE(process);
    EXPECT_EQ(WaitForSingleObject(process.Get(), 20000), WAIT_OBJECT_0);
}

TEST(MeasureRig, WindowCommandsAreParsedStrictly) {
    struct Case {
        const char* text;
        bool valid;
        bool post;
        bool toApplication;
        UINT message;
        WPARAM wParam;
    } cases[] = {
        {"showwindow", true, false, false, 0, 0},
        {"post:main:0x402:0x55:0", true, true, false, 0x402, 0x55},
        {"post:app:274:61536:0", true, true, true, 274, 61536},
        {"click:640,15", true, false, false, 0, 0},
        {"click:640", false, false, false, 0, 0},
        {"click:640,15x", false, false, false, 0, 0},
        {"post:main:0x402:0x55", false, false, false, 0, 0},
        {"post:tray:0x402:0x55:0", false, false, false, 0, 0},
        {"post:main:WM_USER:0x55:0", false, false, false, 0, 0},
        {"send:main:0x402:0x55:0", false, false, false, 0, 0},
        {"", false, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        WindowCommand command;
        std::string error;
        ASSERT_EQ(ParseWindowCommand(c.text, command, error), c.valid) << c.text;
        if (!c.valid) {
            EXPECT_FALSE(error.empty()) << c.text;
            continue;
        }
        EXPECT_EQ(command.kind == WindowCommand::Kind::Post, c.post) << c.text;
        if (command.kind == WindowCommand::Kind::Click) {
            EXPECT_EQ(command.at.x, 640);
            EXPECT_EQ(command.at.y, 15);
        }
        EXPECT_EQ(command.toApplication, c.toApplication) << c.text;
        EXPECT_EQ(command.message, c.message) << c.text;
        EXPECT_EQ(command.wParam, c.wParam) << c.text;
    }
}

namespace {

POINT g_clickedAt = {-1, -1};

LRESULT CALLBACK RecordClick(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONUP)
        g_clickedAt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

TEST(MeasureRig, AClickCommandIsARealClickAtAPointOfTheClientArea) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = RecordClick;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "KvRigClickTarget";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(WS_EX_TOPMOST, "KvRigClickTarget", "", WS_POPUP | WS_VISIBLE, 200,
                                  150, 120, 80, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    UpdateWindow(window);

    WindowCommand command;
    std::string error;
    ASSERT_TRUE(ParseWindowCommand("click:37,21", command, error));
    ASSERT_TRUE(ApplyWindowCommand(GetCurrentProcessId(), window, {"", ""}, command, false, error))
        << error;
    MSG message;
    for (int i = 0; i < 4000 && g_clickedAt.x < 0; ++i) {
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
        Sleep(5);
    }
    EXPECT_EQ(g_clickedAt.x, 37);
    EXPECT_EQ(g_clickedAt.y, 21);
    DestroyWindow(window);
}

TEST(MeasureRig, TheProgramGetsItsEnvironmentAndAnEarlyEndIsReported) {
    // cmd expands the variable in its own command line and ends with it as exit code.
    SetEnvironmentVariableA("KV_RIG_CODE", "1");
    LaunchRequest request;
    request.commandLine = "cmd.exe /c exit %kv_rig_code%";
    request.environment = {{"kv_rig_code", "7"}};
    request.timeoutMs = 30000;
    const LaunchResult r = LaunchUntilPainted(request);
    EXPECT_FALSE(r.painted);
    EXPECT_EQ(r.error, "the program ended (exit code 7) before its window was painted");

    const std::vector<char> block = EnvironmentBlock({{"kv_rig_code", "7"}, {"KV_NEW", "x"}});
    int codes = 0;
    bool added = false;
    for (const char* p = block.data(); *p != '\0'; p += std::char_traits<char>::length(p) + 1) {
        const std::string entry(p);
        if (entry.rfind("KV_RIG_CODE=", 0) == 0 || entry.rfind("kv_rig_code=", 0) == 0) {
            ++codes;
            EXPECT_EQ(entry, "kv_rig_code=7");
        }
        added = added || entry == "KV_NEW=x";
    }
    EXPECT_EQ(codes, 1) << "replaced, not added beside";
    EXPECT_TRUE(added);
    EXPECT_EQ(block.back(), '\0');
    SetEnvironmentVariableA("KV_RIG_CODE", nullptr);
}
