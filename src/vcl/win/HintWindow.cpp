#include "vcl/win/HintWindow.h"

#include "rtl/Library.h"
#include "rtl/WideText.h"
#include "vcl/win/Control.h"

#include <commctrl.h>

#include <algorithm>

namespace vcl {

namespace {

// The common controls, loaded with the first tooltip and kept for the process: the windows
// whose mouse messages a tooltip watched may outlive it.
HMODULE CommonControls() {
    static const rtl::Library* const library =
        new rtl::Library(rtl::Library::System("comctl32.dll"));
    return library->Get();
}

} // namespace

HintWindow::~HintWindow() {
    if (m_tooltip != nullptr) {
        DestroyWindow(m_tooltip);
        detail::CountHandle(HandleKind::Window, -1);
    }
}

bool HintWindow::CreateTooltip() {
    if (m_tooltip != nullptr)
        return true;
    using InitFunction = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    const auto init = rtl::LookupFunction<InitFunction>(CommonControls(), "InitCommonControlsEx");
    if (init == nullptr)
        return false;
    INITCOMMONCONTROLSEX controls = {};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_WIN95_CLASSES;
    init(&controls);
    // The wide tooltip: hints are UTF-8 inside the program ("°", "−") whatever the system's
    // ANSI code page.
    m_tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    if (m_tooltip == nullptr)
        return false;
    detail::CountHandle(HandleKind::Window, 1);
    // Long hints wrap instead of running across the screen.
    SendMessageW(m_tooltip, TTM_SETMAXTIPWIDTH, 0, 400);
    return true;
}

void HintWindow::DeleteTool(const TControl* control, const Tool& tool) {
    if (m_tooltip == nullptr)
        return;
    TTTOOLINFOW info = {};
    info.cbSize = TTTOOLINFOW_V2_SIZE;
    info.hwnd = tool.host;
    info.uId = reinterpret_cast<UINT_PTR>(control);
    SendMessageW(m_tooltip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

void HintWindow::Remove(TControl* control) {
    auto it = m_tools.find(control);
    if (it == m_tools.end())
        return;
    DeleteTool(control, it->second);
    m_tools.erase(it);
}

void HintWindow::Update(TControl* control) {
    HWND host = control->GetHintHost();
    const bool wanted = control->GetShowHint() && !control->GetHint().empty() &&
                        control->GetVisible() && host != nullptr;
    auto it = m_tools.find(control);
    if (!wanted) {
        if (it != m_tools.end()) {
            DeleteTool(control, it->second);
            m_tools.erase(it);
        }
        return;
    }
    const Tool tool{host, control->GetHintRect(), control->GetHint()};
    if (it != m_tools.end()) {
        if (it->second.host == tool.host && it->second.rect == tool.rect &&
            it->second.text == tool.text)
            return;
        DeleteTool(control, it->second);
        m_tools.erase(it);
    }
    m_tools[control] = tool;
    if (m_tooltip != nullptr)
        AddTool(control, tool);
}

void HintWindow::MouseMoved(HWND window, const TMessage& message) {
    if (m_tooltip != nullptr || window == nullptr)
        return;
    const bool hosts = std::any_of(m_tools.begin(), m_tools.end(), [window](const auto& entry) {
        return entry.second.host == window;
    });
    if (!hosts || !CreateTooltip())
        return;
    for (const auto& [control, tool] : m_tools)
        AddTool(control, tool);
    // The tools watch their windows from now on; this move came before they did.
    MSG move = {};
    move.hwnd = window;
    move.message = message.Msg;
    move.wParam = message.WParam;
    move.lParam = message.LParam;
    move.time = static_cast<DWORD>(GetMessageTime());
    GetCursorPos(&move.pt);
    SendMessageW(m_tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
}

void HintWindow::AddTool(const TControl* control, const Tool& tool) {
    std::wstring text = rtl::Widen(tool.text);
    TTTOOLINFOW info = {};
    info.cbSize = TTTOOLINFOW_V2_SIZE;
    // The tooltip watches the host's mouse messages itself, and keeps its own copy of the
    // text.
    info.uFlags = TTF_SUBCLASS;
    info.hwnd = tool.host;
    info.uId = reinterpret_cast<UINT_PTR>(control);
    info.rect = RECT{tool.rect.Left, tool.rect.Top, tool.rect.Right, tool.rect.Bottom};
    info.lpszText = text.data();
    SendMessageW(m_tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

} // namespace vcl
