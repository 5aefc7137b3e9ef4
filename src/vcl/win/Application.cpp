#include "vcl/win/Application.h"

#include "rtl/MessageBox.h"
#include "vcl/core/FileNames.h"
#include "vcl/win/Control.h"
#include "vcl/win/Form.h"
#include "vcl/win/HintWindow.h"

#include <commctrl.h>

#include <cctype>

namespace vcl {

namespace {

constexpr char kApplicationClassName[] = "TApplication";

TApplication g_application;

LRESULT CALLBACK ApplicationWndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

struct ApplicationBinding {
    TApplication* application;
    TWndMethod method;
};

BOOL CALLBACK FirstIconName(HMODULE, LPCSTR, LPSTR name, LONG_PTR found) {
    auto* result = reinterpret_cast<std::string*>(found);
    if (IS_INTRESOURCE(name))
        *result = "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name));
    else
        *result = name;
    return FALSE;
}

} // namespace

TApplication* const Application = &g_application;

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() {
    // The forms go first, while everything they may use on the way out still exists.
    DestroyComponents();
    if (m_handle != nullptr) {
        delete reinterpret_cast<ApplicationBinding*>(GetWindowLongPtrA(m_handle, GWLP_USERDATA));
        SetWindowLongPtrA(m_handle, GWLP_USERDATA, 0);
        DestroyWindow(m_handle);
        detail::CountHandle(HandleKind::Window, -1);
        m_handle = nullptr;
    }
}

void TApplication::Initialize() {
    INITCOMMONCONTROLSEX controls = {};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_WIN95_CLASSES;
    InitCommonControlsEx(&controls);
}

void TApplication::SetTitle(const std::string& title) {
    m_title = title;
    if (!title.empty())
        rtl::SetDefaultMessageBoxCaption(title);
    if (m_handle != nullptr)
        SetWindowTextA(m_handle, title.c_str());
}

std::string TApplication::GetExeName() const {
    return ExecutablePath();
}

TIcon* TApplication::GetIcon() {
    if (!m_icon) {
        m_icon = std::make_unique<TIcon>();
        const HINSTANCE instance = GetModuleHandleA(nullptr);
        if (!m_icon->LoadFromResourceName(instance, "MAINICON")) {
            std::string first;
            EnumResourceNamesA(instance, reinterpret_cast<LPCSTR>(RT_GROUP_ICON), &FirstIconName,
                               reinterpret_cast<LONG_PTR>(&first));
            if (first.empty() || !m_icon->LoadFromResourceName(instance, first)) {
                HICON system = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
                // The system's icon is shared: the application keeps its own copy.
                m_icon->SetHandle(system != nullptr ? CopyIcon(system) : nullptr);
            }
        }
    }
    return m_icon.get();
}

HWND TApplication::GetHandle() {
    if (m_handle == nullptr)
        CreateHandle();
    return m_handle;
}

namespace {

LRESULT CALLBACK ApplicationWndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* binding = reinterpret_cast<ApplicationBinding*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (binding == nullptr)
        return DefWindowProcA(window, msg, wParam, lParam);
    TMessage message{msg, wParam, lParam, 0};
    try {
        binding->method(message);
    } catch (...) {
        binding->application->HandleException(binding->application);
    }
    return message.Result;
}

} // namespace

void TApplication::CreateHandle() {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA existing = {};
    existing.cbSize = sizeof(existing);
    if (!GetClassInfoExA(instance, kApplicationClassName, &existing)) {
        WNDCLASSEXA windowClass = {};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = &ApplicationWndProc;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        windowClass.lpszClassName = kApplicationClassName;
        RegisterClassExA(&windowClass);
    }
    // A window without size in the middle of the screen: only its task bar button shows.
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2;
    const int y = GetSystemMetrics(SM_CYSCREEN) / 2;
    HWND window =
        CreateWindowExA(0, kApplicationClassName, m_title.c_str(),
                        WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, x, y,
                        0, 0, nullptr, nullptr, instance, nullptr);
    if (window == nullptr)
        throw EOSError("Cannot create the application window");
    detail::CountHandle(HandleKind::Window, 1);
    auto* binding = new ApplicationBinding{this, TWndMethod(this, &TApplication::WndProc)};
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(binding));
    m_handle = window;
    // The application window is never maximised or sized.
    if (HMENU menu = GetSystemMenu(window, FALSE)) {
        DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
        DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND);
    }
    if (HICON icon = GetIcon()->GetHandle())
        SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
}

void TApplication::WndProc(TMessage& message) {
    switch (message.Msg) {
    case WM_SYSCOMMAND:
        switch (message.WParam & 0xFFF0) {
        case SC_MINIMIZE:
            Minimize();
            return;
        case SC_RESTORE:
            Restore();
            return;
        default:
            break;
        }
        break;
    case WM_CLOSE:
        if (m_mainForm != nullptr)
            m_mainForm->Close();
        return;
    case WM_SETFOCUS:
        // The hidden window has nothing to type into: the main form takes the focus.
        if (m_mainForm != nullptr && m_mainForm->HandleAllocated() &&
            IsWindowVisible(m_mainForm->HandleOrNull()) &&
            IsWindowEnabled(m_mainForm->HandleOrNull())) {
            SetFocus(m_mainForm->HandleOrNull());
            return;
        }
        break;
    case WM_ENDSESSION:
        if (message.WParam != 0)
            m_terminated = true;
        break;
    default:
        break;
    }
    message.Result = DefWindowProcA(m_handle, message.Msg, message.WParam, message.LParam);
}

void TApplication::FormCreated(TForm* form) {
    if (m_mainForm == nullptr) {
        form->HandleNeeded();
        m_mainForm = form;
    }
}

void TApplication::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == TOperation::opRemove && component == m_mainForm) {
        m_mainForm = nullptr;
        if (m_handle != nullptr)
            ShowWindow(m_handle, SW_HIDE);
    }
}

void TApplication::MainFormVisibilityChanged(bool visible) {
    HWND window = GetHandle();
    if (visible && !IsWindowVisible(window))
        ShowWindow(window, SW_SHOWNOACTIVATE);
    else if (!visible && IsWindowVisible(window))
        ShowWindow(window, SW_HIDE);
}

bool TApplication::ProcessMessage(MSG& msg) {
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        return false;
    if (msg.message == WM_QUIT) {
        m_terminated = true;
        return true;
    }
    bool handled = false;
    if (m_onMessage)
        m_onMessage(msg, handled);
    if (!handled) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    FreeDeviceContexts();
    return true;
}

void TApplication::ProcessMessages() {
    MSG msg;
    while (ProcessMessage(msg)) {
    }
}

void TApplication::HandleMessage() {
    MSG msg;
    if (!ProcessMessage(msg))
        WaitMessage();
}

void TApplication::Run() {
    if (m_mainForm == nullptr)
        return;
    if (m_showMainForm)
        m_mainForm->SetVisible(true);
    while (!m_terminated) {
        try {
            HandleMessage();
        } catch (...) {
            HandleException(this);
        }
    }
}

void TApplication::Terminate() {
    PostQuitMessage(0);
}

void TApplication::Minimize() {
    HWND window = GetHandle();
    if (IsIconic(window))
        return;
    ShowWindow(window, SW_MINIMIZE);
    Fire(m_onMinimize, this);
}

void TApplication::Restore() {
    HWND window = GetHandle();
    if (!IsIconic(window))
        return;
    ShowWindow(window, SW_RESTORE);
    Fire(m_onRestore, this);
}

void TApplication::HandleException(TObject* sender) {
    if (!std::current_exception())
        return;
    try {
        throw;
    } catch (const std::exception& e) {
        if (m_onException)
            m_onException(sender, e);
        else
            ShowException(e);
    } catch (...) {
        const Exception unknown("Unknown exception");
        if (m_onException)
            m_onException(sender, unknown);
        else
            ShowException(unknown);
    }
}

void TApplication::ShowException(const std::exception& e) {
    std::string text = e.what();
    // A sentence that ends in a word or a number gets its full stop; one that already
    // ends in punctuation keeps it.
    if (!text.empty()) {
        const unsigned char last = static_cast<unsigned char>(text.back());
        if (std::isalnum(last) || last >= 0x80)
            text += '.';
    }
    rtl::ShowMessageBox(text, rtl::MessageBoxKind::Error, m_title);
}

HintWindow& TApplication::GetHintWindow() {
    // Never freed: controls may be destroyed after the application object, at the very end
    // of the program, and still take their hints away.
    static auto* hints = new HintWindow;
    return *hints;
}

} // namespace vcl
