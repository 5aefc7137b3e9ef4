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
    if (m_dueIn != nullptr)
        KillTimer(m_dueIn, reinterpret_cast<UINT_PTR>(this));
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
    // A window destroyed before its timer ran took the timer with it.
    if (m_dueIn != nullptr && !IsWindow(m_dueIn))
        m_dueIn = nullptr;
    if (m_tooltip != nullptr || m_dueIn != nullptr || window == nullptr)
        return;
    const TPoint point{static_cast<short>(LOWORD(message.LParam)),
                       static_cast<short>(HIWORD(message.LParam))};
    if (!IsOverTool(window, point))
        return;
    // The timer's number is this object: the callback finds it there.
    if (SetTimer(window, reinterpret_cast<UINT_PTR>(this), kMakeDelayMs, &TooltipDue) != 0)
        m_dueIn = window;
}

void CALLBACK HintWindow::TooltipDue(HWND window, UINT, UINT_PTR timer, DWORD) {
    KillTimer(window, timer);
    reinterpret_cast<HintWindow*>(timer)->MakeTooltip(window);
}

bool HintWindow::IsOverTool(HWND window, TPoint point) const {
    return std::any_of(m_tools.begin(), m_tools.end(), [window, point](const auto& entry) {
        const TRect& rect = entry.second.rect;
        return entry.second.host == window && point.x >= rect.Left && point.x < rect.Right &&
               point.y >= rect.Top && point.y < rect.Bottom;
    });
}

void HintWindow::MakeTooltip(HWND window) {
    m_dueIn = nullptr;
    if (!CreateTooltip())
        return;
    for (const auto& [control, tool] : m_tools)
        AddTool(control, tool);
    // The tools watch their windows from now on; the pointer came there before they did.
    MSG move = {};
    GetCursorPos(&move.pt);
    POINT client = move.pt;
    ScreenToClient(window, &client);
    move.hwnd = window;
    move.message = WM_MOUSEMOVE;
    move.lParam = MAKELPARAM(client.x, client.y);
    move.time = static_cast<DWORD>(GetTickCount());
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
