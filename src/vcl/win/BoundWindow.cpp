#include "vcl/win/BoundWindow.h"

#include "vcl/win/Application.h"
#include "vcl/win/Control.h"
#include "vcl/win/Handles.h"
#include "vcl/win/OSError.h"

#include <utility>
#include <vector>

namespace vcl {

namespace {

// How deep the window procedures are nested: the DCs that canvases took for themselves
// are given back when the outermost message is done.
int g_depth = 0;

// The bindings whose CreateWindowEx runs right now, innermost last. A WM_NCCREATE binds its
// window only when it names one of these: any program of the desktop can send a window a
// WM_NCCREATE whose creation parameter points anywhere.
std::vector<BoundWindow*> g_creating;

BoundWindow* BoundTo(HWND window) {
    return reinterpret_cast<BoundWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

} // namespace

void BoundWindow::RegisterWindowClass(const TCreateParams& params) {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA existing = {};
    existing.cbSize = sizeof(existing);
    if (GetClassInfoExA(instance, params.WinClassName.c_str(), &existing)) {
        if (existing.lpfnWndProc != &BoundWindow::Procedure)
            throw EInvalidOperation("Window class " + params.WinClassName +
                                    " belongs to another window procedure");
        return;
    }
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = params.ClassStyle;
    windowClass.lpfnWndProc = &BoundWindow::Procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.lpszClassName = params.WinClassName.c_str();
    if (!RegisterClassExA(&windowClass))
        throw LastOSError("Cannot register window class " + params.WinClassName);
}

void BoundWindow::Create(const TCreateParams& params) {
    if (m_window != nullptr)
        return;
    RegisterWindowClass(params);
    m_creating = true;
    m_creationError = nullptr;
    g_creating.push_back(this);
    HWND window =
        CreateWindowExA(params.ExStyle, params.WinClassName.c_str(), params.Caption.c_str(),
                        params.Style, params.X, params.Y, params.Width, params.Height,
                        params.WndParent, nullptr, GetModuleHandleA(nullptr), this);
    const DWORD error = GetLastError();
    g_creating.pop_back();
    m_creating = false;
    const std::exception_ptr thrown = std::exchange(m_creationError, nullptr);
    if (window == nullptr) {
        // A failed creation need not send WM_NCDESTROY: whatever was bound lets go here.
        if (m_window != nullptr)
            Detach();
        if (thrown)
            std::rethrow_exception(thrown);
        SetLastError(error);
        throw LastOSError("Cannot create window " + params.WinClassName);
    }
    if (thrown) {
        // Made, but a handler failed on the way: the caller gets the failure, not the window.
        Destroy();
        std::rethrow_exception(thrown);
    }
    if (m_window != window) {
        // Another procedure answered WM_NCCREATE: the window is nobody's, so it goes.
        DestroyWindow(window);
        throw EInvalidOperation("Window " + params.WinClassName +
                                " was not bound when it was made");
    }
}

void BoundWindow::Attach(HWND window) {
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_window = window;
    detail::CountHandle(HandleKind::Window, 1);
}

void BoundWindow::Detach() {
    if (IsWindow(m_window) && BoundTo(m_window) == this)
        SetWindowLongPtrA(m_window, GWLP_USERDATA, 0);
    m_window = nullptr;
    detail::CountHandle(HandleKind::Window, -1);
}

void BoundWindow::Unbind() {
    if (m_window != nullptr && BoundTo(m_window) == this)
        SetWindowLongPtrA(m_window, GWLP_USERDATA, 0);
}

void BoundWindow::Destroy() {
    if (m_window == nullptr)
        return;
    Unbind();
    HWND window = std::exchange(m_window, nullptr);
    DestroyWindow(window);
    detail::CountHandle(HandleKind::Window, -1);
}

void BoundWindow::Deliver(TMessage& message) {
    // The handler may free the object that owns this binding (a form releasing itself), so
    // nothing of it is read after the call unless the window is still being made.
    const TWndMethod handler = m_handler;
    TObject* const sender = m_sender;
    const bool creating = m_creating;
    try {
        if (handler)
            handler(message);
    } catch (...) {
        if (!creating) {
            Application->HandleException(sender);
            return;
        }
        if (!m_creationError)
            m_creationError = std::current_exception();
        // Refusing these two makes the system give up the window at once.
        if (message.Msg == WM_NCCREATE)
            message.Result = FALSE;
        else if (message.Msg == WM_CREATE)
            message.Result = -1;
    }
}

BoundWindow* BoundWindow::BeingMade(HWND window, LPARAM createStruct) {
    // Our own creation sends WM_NCCREATE to a window of this thread that is nobody's yet,
    // naming the innermost binding being made; it does so also while this thread handles a
    // message another program sent, so that is no sign of a stranger. The parameter is only
    // compared, never followed, until it is known to be ours.
    if (createStruct == 0 || g_creating.empty() || BoundTo(window) != nullptr ||
        GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId())
        return nullptr;
    void* const named = reinterpret_cast<const CREATESTRUCTA*>(createStruct)->lpCreateParams;
    BoundWindow* const innermost = g_creating.back();
    if (named != innermost || innermost->m_window != nullptr)
        return nullptr;
    return innermost;
}

LRESULT CALLBACK BoundWindow::Procedure(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    BoundWindow* bound = BoundTo(window);
    if (msg == WM_NCCREATE) {
        if (BoundWindow* made = BeingMade(window, lParam)) {
            made->Attach(window);
            bound = made;
        } else if (bound != nullptr) {
            // Another program's WM_NCCREATE to a window that exists: nothing to create.
            return TRUE;
        }
    }
    // Messages before WM_NCCREATE (WM_GETMINMAXINFO) and after Unbind have no handler.
    if (bound == nullptr)
        return DefWindowProcA(window, msg, wParam, lParam);

    TMessage message{msg, wParam, lParam, 0};
    ++g_depth;
    bound->Deliver(message);
    --g_depth;
    // The system destroyed the window on its own (with its parent or owner, or after a
    // failed creation): the binding lets go of it. It is still bound here only then.
    if (msg == WM_NCDESTROY && BoundTo(window) == bound)
        bound->Detach();
    if (g_depth == 0)
        FreeDeviceContexts();
    return message.Result;
}

} // namespace vcl
