#include "vcl/win/HintWindow.h"

#include "rtl/Library.h"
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
    m_tooltip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                                WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    if (m_tooltip == nullptr)
        return false;
    detail::CountHandle(HandleKind::Window, 1);
    // Long hints wrap instead of running across the screen.
    SendMessageA(m_tooltip, TTM_SETMAXTIPWIDTH, 0, 400);
    return true;
}

void HintWindow::DeleteTool(const TControl* control, const Tool& tool) {
    if (m_tooltip == nullptr)
        return;
    TTTOOLINFOA info = {};
    info.cbSize = TTTOOLINFOA_V2_SIZE;
    info.hwnd = tool.host;
    info.uId = reinterpret_cast<UINT_PTR>(control);
    SendMessageA(m_tooltip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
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
    SendMessageA(m_tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
}

void HintWindow::AddTool(const TControl* control, const Tool& tool) {
    TTTOOLINFOA info = {};
    info.cbSize = TTTOOLINFOA_V2_SIZE;
    // The tooltip watches the host's mouse messages itself.
    info.uFlags = TTF_SUBCLASS;
    info.hwnd = tool.host;
    info.uId = reinterpret_cast<UINT_PTR>(control);
    info.rect = RECT{tool.rect.Left, tool.rect.Top, tool.rect.Right, tool.rect.Bottom};
    // The tooltip keeps its own copy of the text.
    info.lpszText = const_cast<char*>(tool.text.c_str());
    SendMessageA(m_tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

} // namespace vcl
