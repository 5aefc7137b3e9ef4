#include "vcl/win/Form.h"

#include "vcl/core/Exceptions.h"
#include "vcl/win/Application.h"
#include "vcl/win/Dpi.h"

#include <functional>
#include <vector>

namespace vcl {

namespace {

struct StyleOfBorder {
    DWORD style;
    DWORD exStyle;
};

StyleOfBorder BorderStyles(TFormBorderStyle border) {
    switch (border) {
    case bsNone:
        return {WS_POPUP, 0};
    case bsSingle:
        return {WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0};
    case bsDialog:
        return {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, WS_EX_DLGMODALFRAME};
    case bsToolWindow:
        return {WS_CAPTION | WS_SYSMENU, WS_EX_TOOLWINDOW};
    case bsSizeToolWin:
        return {WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, WS_EX_TOOLWINDOW};
    case bsSizeable:
        break;
    }
    return {WS_OVERLAPPEDWINDOW, 0};
}

// The windows a modal form turns off while it runs, and turns on again afterwards.
struct DisabledWindows {
    HWND modal;
    std::vector<HWND> windows;
};

BOOL CALLBACK DisableWindow(HWND window, LPARAM data) {
    auto* disabled = reinterpret_cast<DisabledWindows*>(data);
    if (window != disabled->modal && IsWindowVisible(window) && IsWindowEnabled(window)) {
        EnableWindow(window, FALSE);
        disabled->windows.push_back(window);
    }
    return TRUE;
}

} // namespace

TForm::TForm(TComponent* owner) : TWinControl(owner), m_canvas(this) {
    InitVisible(false);
    SetControlStyle(GetControlStyle().With(csAcceptsControls));
    SetColor(clBtnFace);
    StoreBounds(0, 0, 320, 240);
}

TForm::~TForm() {
    m_canvas.FreeHandle();
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
    if (style == m_borderStyle)
        return;
    m_borderStyle = style;
    if (HandleAllocated()) {
        RecreateWnd();
        if (GetVisible())
            ShowWindow(GetHandle(), SW_SHOWNOACTIVATE);
    }
}

void TForm::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    const StyleOfBorder border = BorderStyles(m_borderStyle);
    // Forms appear through ShowWindow when they become visible, never on creation.
    params.Style = border.style | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    if (!GetEnabled())
        params.Style |= WS_DISABLED;
    params.ExStyle = border.exStyle;
    params.WndParent = Application->GetHandle();
    params.ClassStyle = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
}

void TForm::CreateWnd() {
    TWinControl::CreateWnd();
    // Only a caption shows the icon; the task bar shows the application window's.
    if (m_borderStyle == bsNone)
        return;
    if (HICON icon = Application->GetIcon()->GetHandle())
        SendMessageA(GetHandle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
}

void TForm::DestroyWnd() {
    m_canvas.FreeHandle();
    TWinControl::DestroyWnd();
}

TRect TForm::GetClientRect() const {
    if (HandleAllocated())
        return TWinControl::GetClientRect();
    // No window yet: the borders its style will give it come off the outer size.
    const StyleOfBorder border = BorderStyles(m_borderStyle);
    RECT frame = {0, 0, 0, 0};
    AdjustWindowRectEx(&frame, border.style, FALSE, border.exStyle);
    const int width = GetWidth() - (frame.right - frame.left);
    const int height = GetHeight() - (frame.bottom - frame.top);
    return Rect(0, 0, width > 0 ? width : 0, height > 0 ? height : 0);
}

TPoint TForm::GetClientOrigin() const {
    if (HandleAllocated())
        return TWinControl::GetClientOrigin();
    const StyleOfBorder border = BorderStyles(m_borderStyle);
    RECT frame = {0, 0, 0, 0};
    AdjustWindowRectEx(&frame, border.style, FALSE, border.exStyle);
    return Point(GetLeft() - frame.left, GetTop() - frame.top);
}

void TForm::SetVisible(bool visible) {
    if (visible == GetVisible())
        return;
    if (visible) {
        HWND window = GetHandle();
        InitVisible(true);
        DoShow();
        // OnShow may have hidden the form again.
        if (!GetVisible() || !HandleAllocated())
            return;
        const bool noActivate = (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_NOACTIVATE) != 0;
        ShowWindow(window, noActivate ? SW_SHOWNOACTIVATE : SW_SHOWNORMAL);
        if (Application->GetMainForm() == this)
            Application->MainFormVisibilityChanged(true);
    } else {
        InitVisible(false);
        if (HandleAllocated())
            ShowWindow(GetHandle(), SW_HIDE);
        SetMouseInside(false);
        DoHide();
        if (Application->GetMainForm() == this && !GetVisible())
            Application->MainFormVisibilityChanged(false);
    }
}

void TForm::DoShow() {
    Fire(m_onShow, this);
}

void TForm::DoHide() {
    Fire(m_onHide, this);
}

bool TForm::CloseQuery() {
    bool canClose = true;
    Fire(m_onCloseQuery, this, canClose);
    return canClose;
}

void TForm::DoClose(TCloseAction& action) {
    Fire(m_onClose, this, action);
}

void TForm::Close() {
    if (m_modal) {
        m_modalResult = mrCancel;
        return;
    }
    if (!CloseQuery())
        return;
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone)
        return;
    if (Application->GetMainForm() == this) {
        Application->Terminate();
        return;
    }
    switch (action) {
    case caHide:
        Hide();
        break;
    case caMinimize:
        if (HandleAllocated())
            ShowWindow(GetHandle(), SW_MINIMIZE);
        break;
    case caFree:
        Release();
        break;
    case caNone:
        break;
    }
}

void TForm::Release() {
    PostMessageA(GetHandle(), CM_RELEASE, 0, 0);
}

void TForm::CloseModal() {
    TCloseAction action = caNone;
    if (CloseQuery()) {
        action = caHide;
        DoClose(action);
    }
    if (action == caNone)
        m_modalResult = mrNone;
    else if (action == caFree)
        Release();
}

TModalResult TForm::ShowModal() {
    if (GetVisible() || !GetEnabled() || m_modal)
        throw EInvalidOperation("Cannot make a visible window modal");
    if (HWND captured = GetCapture()) {
        SendMessageA(captured, WM_CANCELMODE, 0, 0);
        ReleaseCapture();
    }
    HWND previousActive = GetActiveWindow();
    DisabledWindows disabled{GetHandle(), {}};
    EnumThreadWindows(GetCurrentThreadId(), &DisableWindow, reinterpret_cast<LPARAM>(&disabled));
    m_modal = true;
    m_modalResult = mrNone;
    const auto finish = [&]() {
        for (HWND window : disabled.windows) {
            if (IsWindow(window))
                EnableWindow(window, TRUE);
        }
        m_modal = false;
        Hide();
        if (previousActive != nullptr && IsWindow(previousActive))
            SetActiveWindow(previousActive);
    };
    try {
        Show();
        for (;;) {
            if (m_modalResult != mrNone) {
                CloseModal();
                if (m_modalResult != mrNone)
                    break;
            }
            if (Application->GetTerminated()) {
                m_modalResult = mrCancel;
                break;
            }
            Application->HandleMessage();
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return m_modalResult;
}

void TForm::SelectNext(TWinControl* current, bool forward) {
    std::vector<TWinControl*> stops;
    std::function<void(TWinControl*)> collect = [&](TWinControl* parent) {
        for (int i = 0; i < parent->GetControlCount(); ++i) {
            auto* child = dynamic_cast<TWinControl*>(parent->GetControl(i));
            if (child == nullptr)
                continue;
            if (child->TakesTabFocus() || child == current)
                stops.push_back(child);
            collect(child);
        }
    };
    collect(this);
    if (stops.empty())
        return;
    int index = -1;
    for (int i = 0; i < static_cast<int>(stops.size()); ++i) {
        if (stops[static_cast<std::size_t>(i)] == current)
            index = i;
    }
    const int count = static_cast<int>(stops.size());
    int next = 0;
    if (index < 0)
        next = forward ? 0 : count - 1;
    else
        next = forward ? (index + 1) % count : (index + count - 1) % count;
    stops[static_cast<std::size_t>(next)]->SetFocus();
}

int TForm::GetDpi() const {
    return GetWindowDpi(HandleOrNull());
}

void TForm::WMDpiChanged(TMessage& message) {
    const DpiChange change = ReadDpiChange(message.WParam, message.LParam);
    message.Result = 0;
    if (change.dpi <= 0 || message.LParam == 0)
        return;
    const RECT& r = change.suggested;
    DpiChanged(change.dpi, TRect{r.left, r.top, r.right, r.bottom});
}

void TForm::DpiChanged(int /*dpi*/, const TRect& suggested) {
    SetBounds(suggested.Left, suggested.Top, suggested.Width(), suggested.Height());
}

void TForm::WMGetDpiScaledSize(TMessage& message) {
    auto* size = reinterpret_cast<SIZE*>(message.LParam);
    TPoint windowSize;
    const int dpi = static_cast<int>(message.WParam);
    if (size == nullptr || dpi <= 0 || !GetSizeForDpi(dpi, windowSize)) {
        message.Result = FALSE;
        return;
    }
    size->cx = windowSize.x;
    size->cy = windowSize.y;
    message.Result = TRUE;
}

void TForm::PaintWindow(HDC dc) {
    CanvasHandleScope scope(&m_canvas, dc);
    Paint();
}

void TForm::Paint() {
    Fire(m_onPaint, this);
}

void TForm::Dispatch(TMessage& message) {
    switch (message.Msg) {
    case WM_CLOSE:
        Close();
        return;
    case CM_RELEASE:
        delete this;
        return;
    case kDpiChangedMessage:
        WMDpiChanged(message);
        return;
    case kGetDpiScaledSizeMessage:
        WMGetDpiScaledSize(message);
        return;
    default:
        TWinControl::Dispatch(message);
        return;
    }
}

} // namespace vcl
