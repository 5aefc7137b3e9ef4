#pragma once
// The window-procedure boundary: the one place where Windows calls into the class library.
//
// Every window the class library makes (controls and forms, the application's hidden
// window, utility windows) is owned by a BoundWindow. Its class is registered here with
// the boundary's procedure, and the window is bound to one handler from its first message
// (WM_NCCREATE) to its last (WM_NCDESTROY). Only the WM_NCCREATE of its own CreateWindowEx
// binds a window, and only once: one that another program sends (with a creation parameter
// pointing anywhere) binds nothing. The boundary:
//
// - passes every message to the handler as a TMessage and returns the handler's Result;
// - lets no exception cross back into Windows. One thrown while the window is being made
//   (by WM_NCCREATE, WM_CREATE or anything else sent before CreateWindowEx returns) is kept:
//   the creation fails, and Create rethrows it once the half-made window is gone. Any other
//   is reported through TApplication::HandleException, naming the handler's sender;
// - gives back the DCs that control canvases took for themselves once the outermost message
//   is done (see TControlCanvas);
// - counts the window in LiveHandleCount(HandleKind::Window) while it exists.
//
// A window that the system destroys on its own (with its parent or owner) lets go of its
// BoundWindow at WM_NCDESTROY; Get() is null from then on.

#include "vcl/win/Message.h"

#include <exception>
#include <string>

namespace vcl {

class TObject;

// What a window is made with: its class (registered when first used) and CreateWindowEx's
// arguments.
struct TCreateParams {
    std::string Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    HWND WndParent = nullptr;
    UINT ClassStyle = 0;
    std::string WinClassName;
};

class BoundWindow {
public:
    // The handler gets every message of the window; the sender is named when an exception
    // that escaped the handler is reported.
    BoundWindow(const TWndMethod& handler, TObject* sender)
        : m_handler(handler), m_sender(sender) {}
    ~BoundWindow() { Destroy(); }
    BoundWindow(const BoundWindow&) = delete;
    BoundWindow& operator=(const BoundWindow&) = delete;

    // Registers the window class when it is new, then makes the window. Raises the
    // exception a handler threw while the window was being made (no window is left then),
    // EOSError naming the system error when the system refuses the class or the window, and
    // EInvalidOperation when the class name belongs to another window procedure. A window
    // that exists already is kept.
    void Create(const TCreateParams& params);

    // From now on the window's messages go to the default window procedure: its object is
    // being destroyed. The window itself stays until Destroy.
    void Unbind();
    // Destroys the window (its last messages go to the default window procedure).
    void Destroy();

    HWND Get() const { return m_window; }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
    static void RegisterWindowClass(const TCreateParams& params);
    // The binding whose creation sent this WM_NCCREATE, or null when none did.
    static BoundWindow* BeingMade(HWND window, LPARAM createStruct);
    void Attach(HWND window);
    void Detach();
    void Deliver(TMessage& message);

    TWndMethod m_handler;
    TObject* m_sender;
    HWND m_window = nullptr;
    bool m_creating = false;
    std::exception_ptr m_creationError;
};

} // namespace vcl
