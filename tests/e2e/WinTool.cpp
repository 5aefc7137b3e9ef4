// kv-wintool: looks at and talks to the windows of other programs, for tests that drive a
// program from outside. One command per run; every window it reports is one line of
// key=value pairs (the title quoted), so that a script can read it back. Every run prints
// at least one line: a failure says why on standard output, a wrong command line on
// standard error (beginning "kv-wintool:"), so a run that printed nothing never ran.
//
//   kv-wintool find       [selection]          the first matching top-level window; exit 1: none
//   kv-wintool list       [selection]          every matching top-level window
//   kv-wintool children   [selection]          the child windows of the first match
//   kv-wintool wait       [selection] [--visible|--hidden] [--timeout MS]
//                                              until a match (in that state) exists; exit 1: none
//   kv-wintool wait-gone  [selection] [--timeout MS]
//                                              until no match exists; exit 1: still there
//   kv-wintool send       [selection] MESSAGE WPARAM LPARAM [--timeout MS]
//                                              SendMessageTimeout to the first match, prints
//                                              result=N; exit 2 when it got no answer
//   kv-wintool post       [selection] MESSAGE WPARAM LPARAM
//   kv-wintool nccreate   [selection] PARAM [--timeout MS]
//                                              sends every match a WM_NCCREATE whose creation
//                                              parameter is PARAM (any number, as a stranger
//                                              would make it up); exit 2 when one did not answer
//   kv-wintool accessible [selection] [--object ID]
//                                              the first match's accessible object (the
//                                              client area's, or object ID's) and its parts,
//                                              as a screen reader reads them: one line each,
//                                              depth=N role=R state=S name="..." value="..."
//                                              (UTF-8); exit 1: no window, 3: no object
//   kv-wintool events     --process ID|EXE-NAME [--timeout MS]
//                                              listens for that long to the focus, state and
//                                              value change events the process raises (as a
//                                              screen reader hears them): one line each,
//                                              event=0xE hwnd=0xH object=N child=N
//   kv-wintool screen                          width=W height=H of the primary screen
//   kv-wintool foreground                      the foreground window
//
// selection:  --class NAME  --title TEXT  --hwnd H  --process ID|EXE-NAME
// MESSAGE:    a number (0x hex or decimal), WM_USER+N, or @NAME for a registered message
// WPARAM, LPARAM: numbers (0x hex, decimal, or negative decimal)
// The default timeout is 20000 ms.

#include <windows.h>

#include <oleacc.h>
#include <tlhelp32.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Selection {
    std::optional<std::string> className;
    std::optional<std::string> title;
    std::optional<HWND> handle;
    std::vector<DWORD> processes; // empty: any process
    bool processGiven = false;
};

struct Options {
    std::string command;
    Selection selection;
    std::vector<std::string> positional;
    DWORD timeoutMs = 20000;
    int visibility = -1; // -1 any, 1 visible, 0 hidden
    LONG objectId = OBJID_CLIENT;
};

[[noreturn]] void Fail(const std::string& text) {
    std::fprintf(stderr, "kv-wintool: %s\n", text.c_str());
    std::exit(64);
}

unsigned long long ParseUnsigned(const std::string& text) {
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 0);
    if (text.empty() || *end != '\0')
        Fail("not a number: " + text);
    return value;
}

long long ParseNumber(const std::string& text) {
    if (!text.empty() && text[0] == '-') {
        char* end = nullptr;
        const long long value = std::strtoll(text.c_str(), &end, 10);
        if (*end != '\0')
            Fail("not a number: " + text);
        return value;
    }
    return static_cast<long long>(ParseUnsigned(text));
}

UINT ParseMessage(const std::string& text) {
    if (!text.empty() && text[0] == '@') {
        const UINT id = RegisterWindowMessageA(text.c_str() + 1);
        if (id == 0)
            Fail("cannot register " + text.substr(1));
        return id;
    }
    const std::string user = "WM_USER";
    if (text.compare(0, user.size(), user) == 0) {
        const std::string rest = text.substr(user.size());
        if (rest.empty())
            return WM_USER;
        if (rest[0] != '+')
            Fail("not a message: " + text);
        return WM_USER + static_cast<UINT>(ParseUnsigned(rest.substr(1)));
    }
    return static_cast<UINT>(ParseUnsigned(text));
}

std::vector<DWORD> ProcessesNamed(const std::string& exeName) {
    std::vector<DWORD> ids;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return ids;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32First(snapshot, &entry); more;
         more = Process32Next(snapshot, &entry)) {
        if (lstrcmpiA(entry.szExeFile, exeName.c_str()) == 0)
            ids.push_back(entry.th32ProcessID);
    }
    CloseHandle(snapshot);
    return ids;
}

Options ParseOptions(int argc, char** argv) {
    if (argc < 2)
        Fail("usage: kv-wintool COMMAND [options] (see the source for the commands)");
    Options options;
    options.command = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                Fail(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--class") {
            options.selection.className = value();
        } else if (arg == "--object") {
            options.objectId = static_cast<LONG>(ParseNumber(value()));
        } else if (arg == "--title") {
            options.selection.title = value();
        } else if (arg == "--hwnd") {
            options.selection.handle =
                reinterpret_cast<HWND>(static_cast<UINT_PTR>(ParseUnsigned(value())));
        } else if (arg == "--process") {
            const std::string process = value();
            options.selection.processGiven = true;
            if (!process.empty() &&
                process.find_first_not_of("0123456789xXabcdefABCDEF") == std::string::npos &&
                std::isdigit(static_cast<unsigned char>(process[0])))
                options.selection.processes.push_back(static_cast<DWORD>(ParseUnsigned(process)));
            else
                options.selection.processes = ProcessesNamed(process);
        } else if (arg == "--timeout") {
            options.timeoutMs = static_cast<DWORD>(ParseUnsigned(value()));
        } else if (arg == "--visible") {
            options.visibility = 1;
        } else if (arg == "--hidden") {
            options.visibility = 0;
        } else if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
            Fail("unknown option " + arg);
        } else {
            options.positional.push_back(arg);
        }
    }
    return options;
}

std::string ClassOf(HWND window) {
    char name[256] = {};
    GetClassNameA(window, name, sizeof(name));
    return name;
}

std::string TitleOf(HWND window) {
    const int length = GetWindowTextLengthA(window);
    std::string title(static_cast<std::size_t>(length) + 1, '\0');
    const int got = GetWindowTextA(window, title.data(), length + 1);
    title.resize(static_cast<std::size_t>(got < 0 ? 0 : got));
    return title;
}

bool Matches(HWND window, const Selection& s) {
    if (s.handle && *s.handle != window)
        return false;
    if (s.className && ClassOf(window) != *s.className)
        return false;
    if (s.title && TitleOf(window) != *s.title)
        return false;
    if (s.processGiven) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        bool found = false;
        for (DWORD id : s.processes)
            found = found || id == process;
        if (!found)
            return false;
    }
    return true;
}

struct Search {
    const Selection* selection;
    std::vector<HWND> found;
};

BOOL CALLBACK Collect(HWND window, LPARAM search) {
    auto* s = reinterpret_cast<Search*>(search);
    if (Matches(window, *s->selection))
        s->found.push_back(window);
    return TRUE;
}

std::vector<HWND> TopLevelWindows(const Selection& selection) {
    Search search{&selection, {}};
    EnumWindows(&Collect, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM found) {
    reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    return TRUE;
}

std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

void Print(HWND window) {
    DWORD process = 0;
    const DWORD thread = GetWindowThreadProcessId(window, &process);
    RECT r = {};
    GetWindowRect(window, &r);
    RECT client = {};
    GetClientRect(window, &client);
    std::printf(
        "hwnd=0x%llx pid=0x%lx tid=0x%lx class=%s title=%s rect=%ld,%ld,%ld,%ld "
        "client=%ld,%ld visible=%d iconic=%d enabled=%d foreground=%d style=0x%08lx "
        "exstyle=0x%08lx owner=0x%llx\n",
        static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)),
        static_cast<unsigned long>(process), static_cast<unsigned long>(thread),
        Quoted(ClassOf(window)).c_str(), Quoted(TitleOf(window)).c_str(), r.left, r.top, r.right,
        r.bottom, client.right, client.bottom, IsWindowVisible(window) ? 1 : 0,
        IsIconic(window) ? 1 : 0, IsWindowEnabled(window) ? 1 : 0,
        GetForegroundWindow() == window ? 1 : 0,
        static_cast<unsigned long>(GetWindowLongA(window, GWL_STYLE)),
        static_cast<unsigned long>(GetWindowLongA(window, GWL_EXSTYLE)),
        static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(GetWindow(window, GW_OWNER))));
}

std::optional<HWND> First(const Options& options) {
    const std::vector<HWND> found = TopLevelWindows(options.selection);
    for (HWND window : found) {
        if (options.visibility < 0 || (IsWindowVisible(window) ? 1 : 0) == options.visibility)
            return window;
    }
    return std::nullopt;
}

// Waits until the condition holds or the timeout has passed; the condition is checked
// once more at the end, so a slow machine never turns a success into a failure.
template <typename Condition> bool WaitFor(DWORD timeoutMs, Condition condition) {
    const DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > timeoutMs)
            return condition();
        Sleep(50);
    }
    return true;
}

int SendOrPost(const Options& options, bool send) {
    if (options.positional.size() != 3)
        Fail(options.command + " needs MESSAGE WPARAM LPARAM");
    const std::optional<HWND> window = First(options);
    if (!window) {
        std::printf("no window\n");
        return 1;
    }
    const UINT message = ParseMessage(options.positional[0]);
    const WPARAM wParam = static_cast<WPARAM>(ParseNumber(options.positional[1]));
    const LPARAM lParam = static_cast<LPARAM>(ParseNumber(options.positional[2]));
    if (!send) {
        if (!PostMessageA(*window, message, wParam, lParam)) {
            std::printf("not posted error=%lu\n", static_cast<unsigned long>(GetLastError()));
            return 1;
        }
        std::printf("posted message=0x%x\n", message);
        return 0;
    }
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(*window, message, wParam, lParam, SMTO_ABORTIFHUNG, options.timeoutMs,
                             &result)) {
        std::printf("no answer error=%lu\n", static_cast<unsigned long>(GetLastError()));
        return 2;
    }
    std::printf("result=%lld message=0x%x\n", static_cast<long long>(result), message);
    return 0;
}

int SendMadeUpCreation(const Options& options) {
    if (options.positional.size() != 1)
        Fail("nccreate needs PARAM");
    CREATESTRUCTA create = {};
    create.lpCreateParams =
        reinterpret_cast<void*>(static_cast<UINT_PTR>(ParseUnsigned(options.positional[0])));
    create.lpszName = "made up";
    create.lpszClass = "made up";
    int code = 0;
    for (HWND window : TopLevelWindows(options.selection)) {
        DWORD_PTR result = 0;
        if (SendMessageTimeoutA(window, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create),
                                SMTO_ABORTIFHUNG, options.timeoutMs, &result)) {
            std::printf("hwnd=0x%llx result=%lld\n",
                        static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)),
                        static_cast<long long>(result));
        } else {
            std::printf("hwnd=0x%llx no answer error=%lu\n",
                        static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)),
                        static_cast<unsigned long>(GetLastError()));
            code = 2;
        }
    }
    return code;
}

// IAccessible's interface id, written out: mingw-w64's oleacc import library makes the
// header's one a thunk.
const IID kIidAccessible = {
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

std::string Utf8(BSTR text) {
    if (text == nullptr)
        return "";
    const int length = static_cast<int>(SysStringLen(text));
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, narrow.data(), bytes, nullptr, nullptr);
    SysFreeString(text);
    return narrow;
}

void PrintAccessible(IAccessible* object, int depth) {
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    BSTR value = nullptr;
    VARIANT role;
    VARIANT state;
    VariantInit(&role);
    VariantInit(&state);
    object->get_accName(self, &name);
    object->get_accValue(self, &value);
    object->get_accRole(self, &role);
    object->get_accState(self, &state);
    long count = 0;
    object->get_accChildCount(&count);
    std::printf("depth=%d role=%ld state=0x%lx children=%ld name=\"%s\" value=\"%s\"\n", depth,
                role.vt == VT_I4 ? role.lVal : -1L, state.vt == VT_I4 ? state.lVal : -1L, count,
                Utf8(name).c_str(), Utf8(value).c_str());
    for (long id = 1; id <= count && depth < 8; ++id) {
        VARIANT child;
        VariantInit(&child);
        child.vt = VT_I4;
        child.lVal = id;
        IDispatch* dispatch = nullptr;
        if (object->get_accChild(child, &dispatch) != S_OK || dispatch == nullptr)
            continue;
        IAccessible* part = nullptr;
        if (SUCCEEDED(dispatch->QueryInterface(kIidAccessible, reinterpret_cast<void**>(&part))) &&
            part != nullptr) {
            PrintAccessible(part, depth + 1);
            part->Release();
        }
        dispatch->Release();
    }
}

void CALLBACK PrintEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                         DWORD) {
    std::printf("event=0x%lx hwnd=0x%llx object=%ld child=%ld\n", static_cast<unsigned long>(event),
                static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)),
                static_cast<long>(object), static_cast<long>(child));
    std::fflush(stdout);
}

int ListenToEvents(const Options& options) {
    if (options.selection.processes.size() != 1)
        Fail("events needs --process naming one running process");
    HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_VALUECHANGE, nullptr, &PrintEvent,
                        options.selection.processes[0], 0, WINEVENT_OUTOFCONTEXT);
    if (hook == nullptr) {
        std::printf("no hook error=%lu\n", static_cast<unsigned long>(GetLastError()));
        return 1;
    }
    std::printf("listening\n");
    std::fflush(stdout);
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < options.timeoutMs) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    UnhookWinEvent(hook);
    return 0;
}

int PrintAccessibleTree(const Options& options) {
    const std::optional<HWND> window = First(options);
    if (!window) {
        std::printf("no window\n");
        return 1;
    }
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        std::printf("no COM\n");
        return 3;
    }
    IAccessible* object = nullptr;
    const HRESULT result =
        AccessibleObjectFromWindow(*window, static_cast<DWORD>(options.objectId), kIidAccessible,
                                   reinterpret_cast<void**>(&object));
    if (FAILED(result) || object == nullptr) {
        std::printf("no object error=0x%lx\n", static_cast<unsigned long>(result));
        CoUninitialize();
        return 3;
    }
    PrintAccessible(object, 0);
    object->Release();
    CoUninitialize();
    return 0;
}

int Run(const Options& options) {
    const std::string& c = options.command;
    if (c == "find") {
        const std::optional<HWND> window = First(options);
        if (!window) {
            std::printf("no window\n");
            return 1;
        }
        Print(*window);
        return 0;
    }
    if (c == "list") {
        for (HWND window : TopLevelWindows(options.selection))
            Print(window);
        return 0;
    }
    if (c == "children") {
        const std::optional<HWND> window = First(options);
        if (!window) {
            std::printf("no window\n");
            return 1;
        }
        std::vector<HWND> children;
        EnumChildWindows(*window, &CollectChild, reinterpret_cast<LPARAM>(&children));
        for (HWND child : children)
            Print(child);
        return 0;
    }
    if (c == "wait") {
        std::optional<HWND> window;
        if (!WaitFor(options.timeoutMs, [&] { return (window = First(options)).has_value(); })) {
            std::printf("timeout\n");
            return 1;
        }
        Print(*window);
        return 0;
    }
    if (c == "wait-gone") {
        if (!WaitFor(options.timeoutMs, [&] { return !First(options).has_value(); })) {
            std::printf("timeout\n");
            return 1;
        }
        std::printf("gone\n");
        return 0;
    }
    if (c == "send")
        return SendOrPost(options, true);
    if (c == "post")
        return SendOrPost(options, false);
    if (c == "nccreate")
        return SendMadeUpCreation(options);
    if (c == "accessible")
        return PrintAccessibleTree(options);
    if (c == "events")
        return ListenToEvents(options);
    if (c == "screen") {
        std::printf("width=%d height=%d\n", GetSystemMetrics(SM_CXSCREEN),
                    GetSystemMetrics(SM_CYSCREEN));
        return 0;
    }
    if (c == "foreground") {
        HWND window = GetForegroundWindow();
        if (window == nullptr) {
            std::printf("no window\n");
            return 1;
        }
        Print(window);
        return 0;
    }
    Fail("unknown command " + c);
}

} // namespace

int main(int argc, char** argv) {
    const int code = Run(ParseOptions(argc, argv));
    std::fflush(stdout);
    return code;
}
