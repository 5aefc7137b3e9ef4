#include "vcl/win/Application.h"

#include "rtl/MessageBox.h"
#include "vcl/core/FileNames.h"
#include "vcl/win/AccessibleObject.h"
#include "vcl/win/Control.h"
#include "vcl/win/Form.h"
#include "vcl/win/HintWindow.h"

#include <cctype>

namespace vcl {

namespace {

constexpr char kApplicationClassName[] = "TApplication";

TApplication g_application;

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

TApplication::TApplication()
    : TComponent(nullptr), m_window(TWndMethod(this, &TApplication::WndProc), this) {}

TApplication::~TApplication() {
    // Normally Run or the entry point has finalised already; this is for a program that
    // ended without either.
    Finalize();
}

void TApplication::Finalize() {
    // The forms go first, while everything they may use on the way out still exists: the
    // hidden window that owns them, the hint window, the class library's records.
    DestroyComponents();
    m_hintWindow.reset();
    m_window.Destroy();
    m_icon.reset();
    EndAccessibility();
}

void TApplication::Initialize() {
    // Nothing to set up before the forms: the common controls come with the first tooltip
    // (HintWindow).
}

void TApplication::SetTitle(const std::string& title) {
    m_title = title;
    if (!title.empty())
        rtl::SetDefaultMessageBoxCaption(title);
    if (m_window.Get() != nullptr)
        SetWindowTextA(m_window.Get(), title.c_str());
}

std::string TApplication::GetExeName() const {
    return ExecutablePath();
}

namespace {

// MAINICON, or the executable's first icon.
bool LoadApplicationIcon(TIcon& icon, int size) {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    if (icon.LoadFromResourceName(instance, "MAINICON", size))
        return true;
    std::string first;
    EnumResourceNamesA(instance, reinterpret_cast<LPCSTR>(RT_GROUP_ICON), &FirstIconName,
                       reinterpret_cast<LONG_PTR>(&first));
    return !first.empty() && icon.LoadFromResourceName(instance, first, size);
}

} // namespace

void TApplication::LoadIconAtSize(TIcon& icon, int size) {
    if (!LoadApplicationIcon(icon, size))
        icon.Assign(GetIcon());
}

TIcon* TApplication::GetIcon() {
    if (!m_icon) {
        m_icon = std::make_unique<TIcon>();
        if (!LoadApplicationIcon(*m_icon, 0)) {
            HICON system = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
            // The system's icon is shared: the application keeps its own copy.
            m_icon->SetHandle(system != nullptr ? CopyIcon(system) : nullptr);
        }
    }
    return m_icon.get();
}

HWND TApplication::GetHandle() {
    if (m_window.Get() == nullptr)
        CreateHandle();
    return m_window.Get();
}

void TApplication::CreateHandle() {
    TCreateParams params;
    params.WinClassName = kApplicationClassName;
    params.Caption = m_title;
    params.Style = WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX;
    // A window without size in the middle of the screen: only its task bar button shows.
    params.X = GetSystemMetrics(SM_CXSCREEN) / 2;
    params.Y = GetSystemMetrics(SM_CYSCREEN) / 2;
    m_window.Create(params);
    HWND window = m_window.Get();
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
    message.Result = DefWindowProcA(m_window.Get(), message.Msg, message.WParam, message.LParam);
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
        if (m_window.Get() != nullptr)
            ShowWindow(m_window.Get(), SW_HIDE);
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
    if (ProcessMessage(msg))
        return;
    // The queue is empty. An end asked for holds even when a modal loop (a menu's, the
    // move loop's) took the WM_QUIT that should have told us.
    if (m_terminateRequested)
        m_terminated = true;
    else
        WaitMessage();
}

void TApplication::Run() {
    try {
        if (m_mainForm != nullptr) {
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
    } catch (...) {
        Finalize();
        throw;
    }
    Finalize();
}

void TApplication::Terminate() {
    m_terminateRequested = true;
    // A menu's own loop (the tray icon's) would wait for a key or a click before the
    // program could end: it is closed now. Nothing happens when no menu is open.
    EndMenu();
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

void TApplication::HandleException(TObject* sender) noexcept {
    const std::exception_ptr error = std::current_exception();
    if (!error || m_handlingException)
        return;
    m_handlingException = true;
    try {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Report(sender, e);
        } catch (...) {
            Report(sender, Exception("Unknown exception"));
        }
    } catch (...) {
        // The report itself failed (no memory for its text, a box that could not be shown):
        // there is nothing left that could tell the user, and nothing may reach Windows.
    }
    m_handlingException = false;
}

void TApplication::Report(TObject* sender, const std::exception& e) {
    if (m_onException) {
        try {
            m_onException(sender, e);
            return;
        } catch (...) {
            // The handler failed: the standard box still tells what went wrong first.
        }
    }
    ShowException(e);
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
    if (!m_hintWindow)
        m_hintWindow = std::make_unique<HintWindow>();
    return *m_hintWindow;
}

} // namespace vcl
