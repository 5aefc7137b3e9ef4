// kvelta-measure.exe: the part of the measuring rig that runs inside Wine, beside the
// program it measures (tools/measure/measure.py drives it; docs/PERFORMANCE.md).
//
//   kvelta-measure launch [--window CLASS[:TITLE]] [--probe X,Y] [--colour RRGGBB]
//                         [--timeout SECONDS] [--env NAME=VALUE]... -- EXE [ARGUMENT]...
//       starts the program, waits until its main window is painted and it has handled its
//       first frame (WaitForInputIdle), and prints pid, visible_ms, painted_ms, idle_ms and
//       idle_cpu_ms (the program's CPU time when WaitForInputIdle returned); the program
//       keeps running
//   kvelta-measure sample PID
//       prints the program's memory and handle counts (ProcessSample.h)
//   kvelta-measure hide|show PID --method COMMAND [--window CLASS[:TITLE]]
//                         [--app-class CLASS]
//       hides or shows the main window by the command (TargetWindow.h) and waits until
//       the window is so
//   kvelta-measure end PID
//       ends the program
//
// Results are "name=value" lines on standard output; failures one line on standard error
// and exit code 1 (2 for a wrong command line).

#include "Launch.h"
#include "ProcessSample.h"
#include "TargetWindow.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace measure;

namespace {

constexpr DWORD kWindowStateTimeoutMs = 20000;

int Usage(const std::string& problem) {
    std::fprintf(stderr, "kvelta-measure: %s\n", problem.c_str());
    return 2;
}

int Fail(const std::string& problem) {
    std::fprintf(stderr, "kvelta-measure: %s\n", problem.c_str());
    return 1;
}

// Windows command-line quoting: backslashes count only before a quote.
std::string Quote(const std::string& argument) {
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos)
        return argument;
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        quoted.push_back(c);
    }
    quoted.append(2 * backslashes, '\\');
    quoted.push_back('"');
    return quoted;
}

bool ParseProcessId(const std::string& text, DWORD& processId) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 0);
    processId = static_cast<DWORD>(value);
    return !text.empty() && *end == '\0' && value != 0;
}

int Launch(const std::vector<std::string>& args) {
    LaunchRequest request;
    std::size_t i = 0;
    for (; i < args.size() && args[i] != "--"; ++i) {
        const std::string& option = args[i];
        if (i + 1 >= args.size())
            return Usage(option + " needs a value");
        const std::string& value = args[++i];
        if (option == "--window") {
            request.window = ParseWindowQuery(value);
        } else if (option == "--probe") {
            if (std::sscanf(value.c_str(), "%ld,%ld", &request.probe.x, &request.probe.y) != 2)
                return Usage("--probe takes X,Y");
            request.probeGiven = true;
        } else if (option == "--colour") {
            char* end = nullptr;
            const unsigned long rgb = std::strtoul(value.c_str(), &end, 16);
            if (value.size() != 6 || *end != '\0')
                return Usage("--colour takes RRGGBB");
            request.colour = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
            request.colourGiven = true;
        } else if (option == "--timeout") {
            request.timeoutMs = static_cast<DWORD>(std::strtoul(value.c_str(), nullptr, 10) * 1000);
        } else if (option == "--env") {
            const auto equals = value.find('=');
            if (equals == std::string::npos || equals == 0)
                return Usage("--env takes NAME=VALUE");
            request.environment.emplace_back(value.substr(0, equals), value.substr(equals + 1));
        } else {
            return Usage("unknown option " + option);
        }
    }
    if (i + 1 >= args.size())
        return Usage("launch needs -- and the program to start");
    for (++i; i < args.size(); ++i)
        request.commandLine += (request.commandLine.empty() ? "" : " ") + Quote(args[i]);

    const LaunchResult result = LaunchUntilPainted(request);
    if (result.processId != 0)
        std::printf("pid=%lu\n", static_cast<unsigned long>(result.processId));
    if (result.visibleMs >= 0)
        std::printf("visible_ms=%.1f\n", result.visibleMs);
    if (result.idleMs >= 0)
        std::printf("idle_ms=%.1f\nidle_cpu_ms=%.1f\n", result.idleMs, result.idleCpuMs);
    if (!result.painted)
        return Fail(result.error);
    std::printf("painted_ms=%.1f\n", result.paintedMs);
    return 0;
}

const char* SourceName(CountSource source) {
    switch (source) {
    case CountSource::System:
        return "system";
    case CountSource::Fallback:
        return "fallback";
    case CountSource::None:
        break;
    }
    return "none";
}

int Sample(DWORD processId) {
    const OwnedProcess process(OpenProcess(kSampleAccess, FALSE, processId));
    if (!process)
        return Fail("cannot open process " + std::to_string(processId));
    const ProcessSample s = SampleProcess(process.Get());
    std::printf("private_bytes=%lld\nprivate_bytes_source=%s\nworking_set=%lld\n"
                "private_commit=%lld\ngdi_objects=%lld\ngdi_source=%s\nuser_objects=%lld\n"
                "user_source=%s\nkernel_handles=%lld\nkernel_source=%s\n",
                static_cast<long long>(s.privateBytes), SourceName(s.privateBytesSource),
                static_cast<long long>(s.workingSet), static_cast<long long>(s.privateCommit),
                static_cast<long long>(s.gdiObjects), SourceName(s.gdiSource),
                static_cast<long long>(s.userObjects), SourceName(s.userSource),
                static_cast<long long>(s.kernelHandles), SourceName(s.kernelSource));
    return 0;
}

int ShowOrHide(DWORD processId, bool show, const std::vector<std::string>& args) {
    WindowQuery window;
    WindowQuery application{"TApplication", ""};
    WindowCommand command;
    bool haveCommand = false;
    for (std::size_t i = 0; i < args.size(); i += 2) {
        if (i + 1 >= args.size())
            return Usage(args[i] + " needs a value");
        const std::string& value = args[i + 1];
        std::string error;
        if (args[i] == "--window")
            window = ParseWindowQuery(value);
        else if (args[i] == "--app-class")
            application.className = value;
        else if (args[i] == "--method") {
            if (!ParseWindowCommand(value, command, error))
                return Usage(error);
            haveCommand = true;
        } else
            return Usage("unknown option " + args[i]);
    }
    if (!haveCommand)
        return Usage("hide and show need --method");
    HWND main = FindProcessWindow(processId, window, false);
    if (main == nullptr)
        return Fail("the program has no window matching the query");
    std::string error;
    if (!ApplyWindowCommand(processId, main, application, command, show, error))
        return Fail(error);
    const DWORD start = GetTickCount();
    while ((IsWindowVisible(main) != FALSE) != show) {
        if (GetTickCount() - start > kWindowStateTimeoutMs)
            return Fail(std::string("the window did not become ") + (show ? "visible" : "hidden"));
        Sleep(5);
    }
    std::printf("visible=%d\n", show ? 1 : 0);
    return 0;
}

int End(DWORD processId) {
    const OwnedProcess process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId));
    if (!process)
        return Fail("cannot open process " + std::to_string(processId));
    TerminateProcess(process.Get(), 0);
    if (WaitForSingleObject(process.Get(), kWindowStateTimeoutMs) != WAIT_OBJECT_0)
        return Fail("the program did not end");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return Usage("launch, sample, hide, show or end");
    const std::string& verb = args[0];
    if (verb == "launch")
        return Launch({args.begin() + 1, args.end()});
    DWORD processId = 0;
    if (args.size() < 2 || !ParseProcessId(args[1], processId))
        return Usage(verb + " needs a process id");
    if (verb == "sample")
        return Sample(processId);
    if (verb == "hide" || verb == "show")
        return ShowOrHide(processId, verb == "show", {args.begin() + 2, args.end()});
    if (verb == "end")
        return End(processId);
    return Usage("unknown command " + verb);
}
