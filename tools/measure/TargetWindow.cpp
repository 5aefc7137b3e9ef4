#include "TargetWindow.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace measure {

namespace {

struct Search {
    DWORD processId;
    const WindowQuery* query;
    bool visibleOnly;
    HWND found;
};

BOOL CALLBACK Match(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<Search*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId)
        return TRUE;
    if (search->visibleOnly && !IsWindowVisible(window))
        return TRUE;
    char text[256] = {};
    if (!search->query->className.empty()) {
        GetClassNameA(window, text, sizeof(text));
        if (search->query->className != text)
            return TRUE;
    }
    if (!search->query->title.empty()) {
        GetWindowTextA(window, text, sizeof(text));
        if (search->query->title != text)
            return TRUE;
    }
    search->found = window;
    return FALSE;
}

bool ParseNumber(const std::string& text, unsigned long long& value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtoull(text.c_str(), &end, 0);
    return end != nullptr && *end == '\0';
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        const auto at = text.find(separator, start);
        parts.push_back(text.substr(start, at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

} // namespace

WindowQuery ParseWindowQuery(const std::string& text) {
    const auto colon = text.find(':');
    if (colon == std::string::npos)
        return {text, ""};
    return {text.substr(0, colon), text.substr(colon + 1)};
}

HWND FindProcessWindow(DWORD processId, const WindowQuery& query, bool visibleOnly) {
    Search search{processId, &query, visibleOnly, nullptr};
    EnumWindows(&Match, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool ParseWindowCommand(const std::string& text, WindowCommand& command, std::string& error) {
    command = WindowCommand{};
    if (text == "showwindow")
        return true;
    long x = 0, y = 0;
    char end = 0;
    if (std::sscanf(text.c_str(), "click:%ld,%ld%c", &x, &y, &end) == 2) {
        command.kind = WindowCommand::Kind::Click;
        command.at = {x, y};
        return true;
    }
    const std::vector<std::string> parts = Split(text, ':');
    unsigned long long message = 0, wParam = 0, lParam = 0;
    if (parts.size() != 5 || parts[0] != "post" || (parts[1] != "main" && parts[1] != "app") ||
        !ParseNumber(parts[2], message) || !ParseNumber(parts[3], wParam) ||
        !ParseNumber(parts[4], lParam)) {
        error = "not a window command: \"" + text +
                "\" (showwindow, post:main|app:MESSAGE:WPARAM:LPARAM or click:X,Y)";
        return false;
    }
    command.kind = WindowCommand::Kind::Post;
    command.toApplication = parts[1] == "app";
    command.message = static_cast<UINT>(message);
    command.wParam = static_cast<WPARAM>(wParam);
    command.lParam = static_cast<LPARAM>(lParam);
    return true;
}

bool ApplyWindowCommand(DWORD processId, HWND mainWindow, const WindowQuery& application,
                        const WindowCommand& command, bool show, std::string& error) {
    if (command.kind == WindowCommand::Kind::ShowWindow) {
        ShowWindow(mainWindow, show ? SW_SHOW : SW_HIDE);
        return true;
    }
    if (command.kind == WindowCommand::Kind::Click) {
        POINT at = command.at;
        if (!ClientToScreen(mainWindow, &at) || !SetCursorPos(at.x, at.y)) {
            error = "cannot put the mouse on the window";
            return false;
        }
        INPUT clicks[2] = {};
        clicks[0].type = clicks[1].type = INPUT_MOUSE;
        clicks[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        if (SendInput(2, clicks, sizeof(INPUT)) != 2) {
            error = "SendInput failed with error " + std::to_string(GetLastError());
            return false;
        }
        return true;
    }
    HWND target = mainWindow;
    if (command.toApplication) {
        target = FindProcessWindow(processId, application, false);
        if (target == nullptr) {
            error =
                "the program has no application window of class \"" + application.className + "\"";
            return false;
        }
    }
    if (!PostMessageA(target, command.message, command.wParam, command.lParam)) {
        error = "PostMessage failed with error " + std::to_string(GetLastError());
        return false;
    }
    return true;
}

} // namespace measure
