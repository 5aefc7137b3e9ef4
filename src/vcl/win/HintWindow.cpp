#include "vcl/win/HintWindow.h"

#include "rtl/WideText.h"
#include "vcl/win/Control.h"

#include <commctrl.h>

namespace vcl {

HintWindow::~HintWindow() {
    if (m_tooltip != nullptr) {
        DestroyWindow(m_tooltip);
        detail::CountHandle(HandleKind::Window, -1);
    }
}

bool HintWindow::CreateTooltip() {
    if (m_tooltip != nullptr)
        return true;
    INITCOMMONCONTROLSEX controls = {};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_WIN95_CLASSES;
    InitCommonControlsEx(&controls);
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
    if (!CreateTooltip())
        return;
    std::wstring text = rtl::Widen(tool.text);
    TTTOOLINFOW info = {};
    info.cbSize = TTTOOLINFOW_V2_SIZE;
    // The tooltip watches the host's mouse messages itself.
    info.uFlags = TTF_SUBCLASS;
    info.hwnd = host;
    info.uId = reinterpret_cast<UINT_PTR>(control);
    info.rect = RECT{tool.rect.Left, tool.rect.Top, tool.rect.Right, tool.rect.Bottom};
    info.lpszText = text.data();
    if (SendMessageW(m_tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)))
        m_tools[control] = tool;
}

} // namespace vcl
