#pragma once
// Stand-ins for the shell's notification area, installed through the tray icon's one door
// to the shell for as long as they live:
//   FakeShell      keeps icons by window and id as a shell does, can refuse adds and
//                  deletes, be absent, or restart (forgetting every icon); records every
//                  call with its record's bytes
//   ShellListener  passes every call on to the real shell and records it with the answer
//
// ExpectedRecord builds the record a test expects, field by field, on a zeroed record.

#include "gui/widget/CsTrayIcon.h"
#include "gui/widget/ShellNotifyIcon.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace traytest {

struct ShellCall {
    DWORD message = 0;
    std::vector<unsigned char> record; // the first cbSize bytes, as the shell got them
    BOOL result = FALSE;
};

inline std::vector<unsigned char> BytesOf(const NOTIFYICONDATAA& data) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&data);
    return {bytes, bytes + data.cbSize};
}

class ShellStandIn {
public:
    ShellStandIn(const ShellStandIn&) = delete;
    ShellStandIn& operator=(const ShellStandIn&) = delete;
    ~ShellStandIn() { gs::SetShellNotifyIconFunction(std::move(m_previous)); }

    std::vector<ShellCall> calls;

    std::vector<DWORD> Messages() const {
        std::vector<DWORD> messages;
        for (const ShellCall& call : calls)
            messages.push_back(call.message);
        return messages;
    }

protected:
    explicit ShellStandIn(gs::ShellNotifyIconFunction function)
        : m_previous(gs::SetShellNotifyIconFunction(std::move(function))) {}

private:
    gs::ShellNotifyIconFunction m_previous;
};

class FakeShell : public ShellStandIn {
public:
    FakeShell()
        : ShellStandIn(
              [this](DWORD message, NOTIFYICONDATAA* data) { return Answer(message, data); }) {}

    int failingAdds = 0; // so many adds from now on fail
    bool refuseDeletes = false;
    bool absent = false; // no notification area at all: every call fails

    void Restart() { m_icons.clear(); }
    bool Has(HWND window, UINT id) const { return m_icons.count({window, id}) == 1; }

private:
    BOOL Answer(DWORD message, NOTIFYICONDATAA* data) {
        const BOOL result = Decide(message, std::make_pair(data->hWnd, data->uID));
        calls.push_back({message, BytesOf(*data), result});
        return result;
    }

    BOOL Decide(DWORD message, std::pair<HWND, UINT> icon) {
        if (absent)
            return FALSE;
        switch (message) {
        case NIM_ADD:
            if (failingAdds > 0) {
                --failingAdds;
                return FALSE;
            }
            return m_icons.insert(icon).second; // a second add of one icon fails
        case NIM_DELETE:
            return !refuseDeletes && m_icons.erase(icon) == 1;
        case NIM_MODIFY:
        case NIM_SETVERSION:
        case NIM_SETFOCUS:
            return Has(icon.first, icon.second);
        default:
            return FALSE;
        }
    }

    std::set<std::pair<HWND, UINT>> m_icons;
};

class ShellListener : public ShellStandIn {
public:
    ShellListener()
        : ShellStandIn([this](DWORD message, NOTIFYICONDATAA* data) {
              const BOOL result = Shell_NotifyIconA(message, data);
              calls.push_back({message, BytesOf(*data), result});
              return result;
          }) {}
};

// The record every call of an icon made for (window, id, callback) starts from: the
// version 5 size, the version asked for at construction, everything else zero.
inline NOTIFYICONDATAA ExpectedRecord(HWND window, UINT id, UINT callbackMessage) {
    NOTIFYICONDATAA data;
    std::memset(&data, 0, sizeof(data));
    data.cbSize = gs::CsTrayIcon::kRecordSize;
    data.hWnd = window;
    data.uID = id;
    data.uCallbackMessage = callbackMessage;
    data.uVersion = NOTIFYICON_VERSION;
    return data;
}

inline void SetText(char* field, std::size_t size, const std::string& text) {
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), text.size());
}

// Checks one call byte by byte and names the first byte that differs.
inline ::testing::AssertionResult IsCall(const ShellCall& call, DWORD message,
                                         const NOTIFYICONDATAA& expected) {
    if (call.message != message)
        return ::testing::AssertionFailure()
               << "message " << call.message << ", expected " << message;
    const std::vector<unsigned char> bytes = BytesOf(expected);
    if (call.record.size() != bytes.size())
        return ::testing::AssertionFailure()
               << "record of " << call.record.size() << " bytes, expected " << bytes.size();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (call.record[i] != bytes[i])
            return ::testing::AssertionFailure() << "byte " << i << " is " << int(call.record[i])
                                                 << ", expected " << int(bytes[i]);
    }
    return ::testing::AssertionSuccess();
}

} // namespace traytest
