#include "vcl/win/UtilityWindow.h"

#include "vcl/core/Exceptions.h"
#include "vcl/win/Application.h"
#include "vcl/win/Handles.h"

#include <memory>

namespace vcl {

namespace {

constexpr char kUtilityClassName[] = "TUtilityWindow";

struct Binding {
    TWndMethod method;
};

Binding* BindingOf(HWND window) {
    return reinterpret_cast<Binding*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

LRESULT CALLBACK UtilityWndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    Binding* binding = BindingOf(window);
    // Creation and destruction messages arrive while no handler is bound.
    if (binding == nullptr)
        return DefWindowProcA(window, msg, wParam, lParam);
    TMessage message{msg, wParam, lParam, 0};
    try {
        binding->method(message);
    } catch (...) {
        Application->HandleException(nullptr);
    }
    return message.Result;
}

void RegisterUtilityClass() {
    WNDCLASSEXA existing = {};
    existing.cbSize = sizeof(existing);
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    if (GetClassInfoExA(instance, kUtilityClassName, &existing))
        return;
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = UtilityWndProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kUtilityClassName;
    RegisterClassExA(&windowClass);
}

} // namespace

HWND AllocateHWnd(const TWndMethod& method) {
    RegisterUtilityClass();
    HWND window = CreateWindowExA(WS_EX_TOOLWINDOW, kUtilityClassName, "", WS_POPUP, 0, 0, 0, 0,
                                  nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (window == nullptr)
        throw EOSError("Cannot create a utility window");
    detail::CountHandle(HandleKind::Window, 1);
    if (method) {
        auto binding = std::make_unique<Binding>(Binding{method});
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(binding.release()));
    }
    return window;
}

void DeallocateHWnd(HWND window) {
    if (window == nullptr || !IsWindow(window))
        return;
    char className[64] = {};
    GetClassNameA(window, className, sizeof(className));
    if (lstrcmpA(className, kUtilityClassName) != 0)
        return;
    std::unique_ptr<Binding> binding(BindingOf(window));
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
    detail::CountHandle(HandleKind::Window, -1);
}

} // namespace vcl
