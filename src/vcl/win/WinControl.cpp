#include "vcl/win/WinControl.h"

#include "vcl/core/Exceptions.h"
#include "vcl/win/Application.h"
#include "vcl/win/HintWindow.h"

#include <algorithm>

namespace vcl {

TWinControl::TWinControl(TComponent* owner)
    : TControl(owner), m_window(TWndMethod(this, &TWinControl::MainWndProc), this) {
    m_brush.SetColor(GetColor());
}

TWinControl::~TWinControl() {
    // From here on the window's messages go to the default procedure: the object is half
    // destroyed, and whatever handler a descendant installed may already be gone.
    m_window.Unbind();
    while (!m_controls.empty()) {
        TControl* child = m_controls.back();
        RemoveControl(child);
        delete child;
    }
    if (m_window.Get() != nullptr) {
        FreeDeviceContexts();
        Application->GetRecords().input.HostLost(this);
        Application->GetHintWindow().Remove(this);
        m_window.Destroy();
    }
}

HWND TWinControl::GetHandle() {
    if (m_window.Get() == nullptr)
        CreateWnd();
    return m_window.Get();
}

void TWinControl::CreateParams(TCreateParams& params) {
    params.Caption = GetCaption();
    params.Style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | StateStyle();
    params.ExStyle = 0;
    params.X = GetLeft();
    params.Y = GetTop();
    params.Width = GetWidth();
    params.Height = GetHeight();
    params.WndParent = GetParent() != nullptr ? GetParent()->GetHandle() : nullptr;
    params.ClassStyle = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    params.WinClassName = ClassName();
}

DWORD TWinControl::StateStyle() const {
    DWORD style = 0;
    if (GetVisible())
        style |= WS_VISIBLE;
    if (!GetEnabled())
        style |= WS_DISABLED;
    if (m_tabStop)
        style |= WS_TABSTOP;
    return style;
}

void TWinControl::CreateWnd() {
    TCreateParams params;
    CreateParams(params);
    if ((params.Style & WS_CHILD) != 0 && params.WndParent == nullptr)
        throw EInvalidOperation("Control '" + GetName() + "' has no parent window");
    m_window.Create(params);
    UpdateBoundsFromWindow();
    CreateChildHandles();
    for (TControl* child : m_controls)
        child->UpdateHintTool();
    UpdateHintTool();
}

void TWinControl::CreateChildHandles() {
    for (TControl* child : m_controls) {
        if (auto* windowed = dynamic_cast<TWinControl*>(child))
            windowed->HandleNeeded();
    }
}

void TWinControl::DestroyHandle() {
    if (m_window.Get() == nullptr)
        return;
    for (TControl* child : m_controls) {
        if (auto* windowed = dynamic_cast<TWinControl*>(child))
            windowed->DestroyHandle();
    }
    DestroyWnd();
}

void TWinControl::DestroyWnd() {
    if (m_window.Get() == nullptr)
        return;
    FreeDeviceContexts();
    Application->GetRecords().input.HostLost(this);
    HintWindow& hints = Application->GetHintWindow();
    hints.Remove(this);
    for (TControl* child : m_controls)
        hints.Remove(child);
    if (m_mouseControl != nullptr) {
        TControl* left = m_mouseControl;
        m_mouseControl = nullptr;
        left->SetMouseInside(false);
    }
    SetMouseInside(false);
    m_window.Destroy();
}

void TWinControl::RecreateWnd() {
    if (m_window.Get() == nullptr)
        return;
    DestroyHandle();
    HandleNeeded();
}

void TWinControl::UpdateBoundsFromWindow() {
    if (m_window.Get() == nullptr)
        return;
    RECT r = {};
    if ((GetWindowLongA(m_window.Get(), GWL_STYLE) & WS_CHILD) != 0) {
        GetWindowRect(m_window.Get(), &r);
        MapWindowPoints(HWND_DESKTOP, ::GetParent(m_window.Get()), reinterpret_cast<POINT*>(&r), 2);
    } else if (IsIconic(m_window.Get())) {
        WINDOWPLACEMENT placement = {};
        placement.length = sizeof(placement);
        GetWindowPlacement(m_window.Get(), &placement);
        r = placement.rcNormalPosition;
    } else {
        GetWindowRect(m_window.Get(), &r);
    }
    StoreBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void TWinControl::ApplyBounds(int left, int top, int width, int height) {
    StoreBounds(left, top, width, height);
    if (m_window.Get() != nullptr)
        SetWindowPos(m_window.Get(), nullptr, left, top, width, height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWinControl::Resize() {
    Realign();
    TControl::Resize();
}

void TWinControl::Realign() {
    if (m_aligning)
        return;
    m_aligning = true;
    try {
        TRect rect = GetClientRect();
        AlignControls(nullptr, rect);
    } catch (...) {
        m_aligning = false;
        throw;
    }
    m_aligning = false;
}

void TWinControl::AlignControls(TControl*, TRect& rect) {
    for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (TControl* child : m_controls) {
            if (child->GetAlign() != align || !child->GetVisible())
                continue;
            switch (align) {
            case alTop:
                child->SetBounds(rect.Left, rect.Top, rect.Width(), child->GetHeight());
                rect.Top += child->GetHeight();
                break;
            case alBottom:
                child->SetBounds(rect.Left, rect.Bottom - child->GetHeight(), rect.Width(),
                                 child->GetHeight());
                rect.Bottom -= child->GetHeight();
                break;
            case alLeft:
                child->SetBounds(rect.Left, rect.Top, child->GetWidth(), rect.Height());
                rect.Left += child->GetWidth();
                break;
            case alRight:
                child->SetBounds(rect.Right - child->GetWidth(), rect.Top, child->GetWidth(),
                                 rect.Height());
                rect.Right -= child->GetWidth();
                break;
            case alClient:
                child->SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
                break;
            case alNone:
                break;
            }
        }
    }
}

TRect TWinControl::GetClientRect() const {
    if (m_window.Get() == nullptr)
        return TControl::GetClientRect();
    RECT r = {};
    ::GetClientRect(m_window.Get(), &r);
    return Rect(r.left, r.top, r.right, r.bottom);
}

TPoint TWinControl::GetClientOrigin() const {
    if (m_window.Get() == nullptr)
        return TControl::GetClientOrigin();
    POINT p = {0, 0};
    ::ClientToScreen(m_window.Get(), &p);
    return Point(p.x, p.y);
}

void TWinControl::InsertControl(TControl* control) {
    m_controls.push_back(control);
    control->m_parent = this;
    if (control->GetParentFont())
        control->ParentFontChanged();
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
        if (m_window.Get() != nullptr)
            windowed->HandleNeeded();
    } else {
        control->Invalidate();
    }
    control->UpdateHintTool();
    control->RequestAlign();
}

void TWinControl::RemoveControl(TControl* control) {
    if (std::find(m_controls.begin(), m_controls.end(), control) == m_controls.end())
        return;
    if (m_mouseControl == control)
        m_mouseControl = nullptr;
    control->SetMouseInside(false);
    Application->GetHintWindow().Remove(control);
    if (auto* windowed = dynamic_cast<TWinControl*>(control))
        windowed->DestroyHandle();
    else
        control->Invalidate();
    // Destroying the child's window sends messages: the list is searched again after it.
    m_controls.erase(std::remove(m_controls.begin(), m_controls.end(), control), m_controls.end());
    control->m_parent = nullptr;
    Realign();
}

void TWinControl::MoveControl(TControl* control, bool toFront) {
    auto it = std::find(m_controls.begin(), m_controls.end(), control);
    if (it == m_controls.end())
        return;
    m_controls.erase(it);
    if (toFront)
        m_controls.push_back(control);
    else
        m_controls.insert(m_controls.begin(), control);
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
        if (windowed->m_window.Get() != nullptr)
            SetWindowPos(windowed->m_window.Get(), toFront ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    } else {
        control->Invalidate();
    }
}

void TWinControl::TextChanged() {
    if (m_window.Get() != nullptr)
        SetWindowTextA(m_window.Get(), GetCaption().c_str());
}

void TWinControl::VisibleChanged() {
    if (m_window.Get() != nullptr)
        ShowWindow(m_window.Get(), GetVisible() ? SW_SHOWNOACTIVATE : SW_HIDE);
    else if (GetVisible() && GetParent() != nullptr && GetParent()->HandleAllocated())
        HandleNeeded();
    if (!GetVisible())
        SetMouseInside(false);
    UpdateHintTool();
    RequestAlign();
}

void TWinControl::EnabledChanged() {
    if (m_window.Get() != nullptr)
        EnableWindow(m_window.Get(), GetEnabled() ? TRUE : FALSE);
    Invalidate();
}

void TWinControl::ColorChanged() {
    m_brush.SetColor(GetColor());
    Invalidate();
}

void TWinControl::FontChanged(TObject* sender) {
    TControl::FontChanged(sender);
    for (TControl* child : m_controls)
        child->ParentFontChanged();
}

} // namespace vcl
