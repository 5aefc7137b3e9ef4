#include "vcl/win/Control.h"

#include "vcl/core/Exceptions.h"
#include "vcl/win/Application.h"
#include "vcl/win/ControlAccessible.h"
#include "vcl/win/Form.h"
#include "vcl/win/HintWindow.h"
#include "vcl/win/WinControl.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace vcl {

namespace {

std::vector<TControlCanvas*>& CanvasesWithOwnDC() {
    return Application->GetRecords().canvasesWithOwnDC;
}

TInputRecord& Input() {
    return Application->GetRecords().input;
}

} // namespace

TShiftState KeysToShiftState(WPARAM keys) {
    TShiftState shift;
    if (keys & MK_SHIFT)
        shift.Include(ssShift);
    if (keys & MK_CONTROL)
        shift.Include(ssCtrl);
    if (keys & MK_LBUTTON)
        shift.Include(ssLeft);
    if (keys & MK_RBUTTON)
        shift.Include(ssRight);
    if (keys & MK_MBUTTON)
        shift.Include(ssMiddle);
    if (GetKeyState(VK_MENU) < 0)
        shift.Include(ssAlt);
    return shift;
}

TShiftState KeyboardShiftState() {
    TShiftState shift;
    if (GetKeyState(VK_SHIFT) < 0)
        shift.Include(ssShift);
    if (GetKeyState(VK_CONTROL) < 0)
        shift.Include(ssCtrl);
    if (GetKeyState(VK_MENU) < 0)
        shift.Include(ssAlt);
    return shift;
}

// --- TControlCanvas ---

TControlCanvas::~TControlCanvas() {
    FreeHandle();
    ReleaseHandle();
}

void TControlCanvas::CreateHandle() {
    if (!m_ownDC) {
        TWinControl* host = m_control->GetInputHost();
        HWND window = host != nullptr ? host->GetHandle() : nullptr;
        TPoint offset;
        if (host != m_control)
            offset = Point(m_control->GetLeft(), m_control->GetTop());
        if (window == nullptr)
            return;
        m_ownDC.emplace(window);
        if (!*m_ownDC) {
            m_ownDC.reset();
            return;
        }
        if (offset != TPoint{}) {
            SetWindowOrgEx(m_ownDC->Get(), -offset.x, -offset.y, nullptr);
            IntersectClipRect(m_ownDC->Get(), 0, 0, m_control->GetWidth(), m_control->GetHeight());
        }
        CanvasesWithOwnDC().push_back(this);
    }
    SetHandle(m_ownDC->Get());
}

void TControlCanvas::FreeHandle() {
    if (!m_ownDC)
        return;
    if (CurrentHandle() == m_ownDC->Get())
        ReleaseHandle();
    m_ownDC.reset();
    auto& list = CanvasesWithOwnDC();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void FreeDeviceContexts() noexcept {
    // Each canvas takes itself off the list as it lets go.
    auto& list = CanvasesWithOwnDC();
    while (!list.empty())
        list.back()->FreeHandle();
}

// --- TControl ---

TControl::TControl(TComponent* owner) : TComponent(owner), m_windowProc(this, &TControl::WndProc) {
    m_font.SetOnChange(TNotifyEvent(this, &TControl::FontChanged));
}

TControl::~TControl() {
    if (m_accessibleNode)
        m_accessibleNode->Detach();
    Input().Forget(this);
    Application->GetHintWindow().Remove(this);
    if (m_parent != nullptr)
        m_parent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == m_parent)
        return;
    for (TControl* up = parent; up != nullptr; up = up->m_parent) {
        if (up == this)
            throw EInvalidOperation("A control cannot be its own parent");
    }
    if (m_parent != nullptr)
        m_parent->RemoveControl(this);
    if (parent != nullptr)
        parent->InsertControl(this);
}

void TControl::SetBounds(int left, int top, int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    // The size hooks are asked every time, so that a control can insist on its size.
    int w = width;
    int h = height;
    if (CheckNewSize(w, h)) {
        width = w;
        height = h;
    } else {
        width = m_width;
        height = m_height;
    }
    if (left == m_left && top == m_top && width == m_width && height == m_height)
        return;
    ApplyBounds(left, top, width, height);
}

void TControl::ApplyBounds(int left, int top, int width, int height) {
    Invalidate();
    StoreBounds(left, top, width, height);
    Invalidate();
}

void TControl::StoreBounds(int left, int top, int width, int height) {
    const bool sized = width != m_width || height != m_height;
    if (!sized && left == m_left && top == m_top)
        return;
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    UpdateHintTool();
    RequestAlign();
    if (sized && !GetComponentState().Contains(TComponentStateFlag::csLoading))
        Resize();
}

bool TControl::CanResize(int&, int&) {
    return true;
}

bool TControl::CanAutoSize(int&, int&) {
    return true;
}

bool TControl::DoCanAutoSize(int& newWidth, int& newHeight) {
    if (m_align == alClient)
        return true;
    int w = newWidth;
    int h = newHeight;
    const bool result = CanAutoSize(w, h);
    if (m_align == alNone || m_align == alLeft || m_align == alRight)
        newWidth = w;
    if (m_align == alNone || m_align == alTop || m_align == alBottom)
        newHeight = h;
    return result;
}

bool TControl::CheckNewSize(int& newWidth, int& newHeight) {
    int w = newWidth;
    int h = newHeight;
    if (!CanResize(w, h))
        return false;
    if (m_autoSize) {
        int autoWidth = w;
        int autoHeight = h;
        if (!DoCanAutoSize(autoWidth, autoHeight))
            return false;
        // The content asks for another size: the resize hook has its say on that one too.
        if ((autoWidth != w || autoHeight != h) && !CanResize(autoWidth, autoHeight))
            return false;
        w = autoWidth;
        h = autoHeight;
    }
    newWidth = std::max(w, 0);
    newHeight = std::max(h, 0);
    return true;
}

void TControl::AdjustSize() {
    if (m_autoSize)
        SetBounds(m_left, m_top, m_width, m_height);
}

void TControl::SetAutoSize(bool autoSize) {
    if (autoSize == m_autoSize)
        return;
    m_autoSize = autoSize;
    if (autoSize)
        AdjustSize();
}

void TControl::SetClientSize(int width, int height) {
    const TRect client = GetClientRect();
    SetBounds(m_left, m_top, m_width - client.Width() + width, m_height - client.Height() + height);
}

TPoint TControl::GetClientOrigin() const {
    if (m_parent == nullptr)
        return Point(m_left, m_top);
    const TPoint origin = m_parent->GetClientOrigin();
    return Point(origin.x + m_left, origin.y + m_top);
}

TPoint TControl::ClientToScreen(TPoint point) const {
    const TPoint origin = GetClientOrigin();
    return Point(point.x + origin.x, point.y + origin.y);
}

TPoint TControl::ScreenToClient(TPoint point) const {
    const TPoint origin = GetClientOrigin();
    return Point(point.x - origin.x, point.y - origin.y);
}

void TControl::SetVisible(bool visible) {
    if (visible == m_visible)
        return;
    if (!visible)
        Invalidate();
    m_visible = visible;
    VisibleChanged();
}

void TControl::VisibleChanged() {
    if (m_visible)
        Invalidate();
    else
        SetMouseInside(false);
    UpdateHintTool();
    RequestAlign();
}

bool TControl::IsShowing() const {
    for (const TControl* c = this; c != nullptr; c = c->m_parent) {
        if (!c->m_visible)
            return false;
    }
    return true;
}

void TControl::SetEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    EnabledChanged();
}

void TControl::EnabledChanged() {
    Invalidate();
}

void TControl::SetCaption(const std::string& caption) {
    if (caption == m_caption)
        return;
    m_caption = caption;
    TextChanged();
}

void TControl::TextChanged() {
    Invalidate();
}

void TControl::SetHint(const std::string& hint) {
    if (hint == m_hint)
        return;
    m_hint = hint;
    UpdateHintTool();
}

void TControl::SetShowHint(bool show) {
    if (show == m_showHint)
        return;
    m_showHint = show;
    UpdateHintTool();
}

void TControl::UpdateHintTool() {
    Application->GetHintWindow().Update(this);
}

HWND TControl::GetHintHost() const {
    const TWinControl* host = GetInputHost();
    return host != nullptr ? host->HandleOrNull() : nullptr;
}

void TControl::SetParentFont(bool parentFont) {
    if (parentFont == m_parentFont)
        return;
    m_parentFont = parentFont;
    if (parentFont && m_parent != nullptr)
        ParentFontChanged();
}

void TControl::ParentFontChanged() {
    if (!m_parentFont || m_parent == nullptr)
        return;
    m_followingParentFont = true;
    try {
        m_font.Assign(m_parent->GetFont());
    } catch (...) {
        m_followingParentFont = false;
        throw;
    }
    m_followingParentFont = false;
}

void TControl::FontChanged(TObject*) {
    if (!m_followingParentFont)
        m_parentFont = false;
    Invalidate();
}

void TControl::SetColor(TColor color) {
    if (color == m_color)
        return;
    m_color = color;
    ColorChanged();
}

void TControl::ColorChanged() {
    Invalidate();
}

void TControl::SetAlign(TAlign align) {
    if (align == m_align)
        return;
    m_align = align;
    RequestAlign();
}

void TControl::RequestAlign() {
    if (m_align != alNone && m_parent != nullptr)
        m_parent->Realign();
}

void TControl::SetComponentStateFlag(TComponentStateFlag flag, bool on) {
    const bool was = GetComponentState().Contains(flag);
    if (on)
        ComponentState().Include(flag);
    else
        ComponentState().Exclude(flag);
    if (was && !on && flag == TComponentStateFlag::csLoading)
        Loaded();
}

void TControl::Loaded() {
    AdjustSize();
}

void TControl::Invalidate() {
    if (!m_visible || m_parent == nullptr || !m_parent->HandleAllocated() ||
        !IsWindowVisible(m_parent->HandleOrNull()))
        return;
    const RECT r{m_left, m_top, m_left + m_width, m_top + m_height};
    const bool opaque =
        m_controlStyle.Contains(csOpaque) || m_parent->GetControlStyle().Contains(csOpaque);
    InvalidateRect(m_parent->HandleOrNull(), &r, opaque ? FALSE : TRUE);
}

void TControl::Update() {
    if (m_parent != nullptr)
        m_parent->Update();
}

void TControl::Repaint() {
    Invalidate();
    Update();
}

void TControl::BringToFront() {
    if (m_parent != nullptr)
        m_parent->MoveControl(this, true);
}

void TControl::SendToBack() {
    if (m_parent != nullptr)
        m_parent->MoveControl(this, false);
}

void TControl::SetWindowProc(const TWndMethod& handler) {
    m_windowProc = handler ? handler : TWndMethod(this, &TControl::WndProc);
}

LRESULT TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
    TMessage message{msg, wParam, lParam, 0};
    m_windowProc(message);
    return message.Result;
}

void TControl::WndProc(TMessage& message) {
    Dispatch(message);
}

void TControl::Dispatch(TMessage& message) {
    switch (message.Msg) {
    case WM_LBUTTONDOWN:
        HandleButtonDown(message, mbLeft, false);
        return;
    case WM_LBUTTONDBLCLK:
        HandleButtonDown(message, mbLeft, true);
        return;
    case WM_RBUTTONDOWN:
        HandleButtonDown(message, mbRight, false);
        return;
    case WM_RBUTTONDBLCLK:
        HandleButtonDown(message, mbRight, true);
        return;
    case WM_MBUTTONDOWN:
        HandleButtonDown(message, mbMiddle, false);
        return;
    case WM_MBUTTONDBLCLK:
        HandleButtonDown(message, mbMiddle, true);
        return;
    case WM_LBUTTONUP:
        HandleButtonUp(message, mbLeft);
        return;
    case WM_RBUTTONUP:
        HandleButtonUp(message, mbRight);
        return;
    case WM_MBUTTONUP:
        HandleButtonUp(message, mbMiddle);
        return;
    case WM_MOUSEMOVE:
        DefaultHandler(message);
        MouseMove(KeysToShiftState(message.WParam), GET_X_LPARAM(message.LParam),
                  GET_Y_LPARAM(message.LParam));
        return;
    default:
        DefaultHandler(message);
        return;
    }
}

void TControl::DefaultHandler(TMessage&) {}

void TControl::HandleButtonDown(TMessage& message, TMouseButton button, bool doubleClick) {
    DefaultHandler(message);
    if (doubleClick && !m_controlStyle.Contains(csDoubleClicks))
        doubleClick = false;
    TShiftState shift = KeysToShiftState(message.WParam);
    if (doubleClick)
        shift.Include(ssDouble);
    if (button == mbLeft) {
        if (m_controlStyle.Contains(csCaptureMouse))
            SetMouseCapture(true);
        if (m_controlStyle.Contains(csClickEvents)) {
            if (doubleClick)
                DblClick();
            else
                Input().Press(this);
        }
    }
    MouseDown(button, shift, GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam));
}

void TControl::HandleButtonUp(TMessage& message, TMouseButton button) {
    DefaultHandler(message);
    const int x = GET_X_LPARAM(message.LParam);
    const int y = GET_Y_LPARAM(message.LParam);
    if (button == mbLeft) {
        // Read before the capture goes: letting it go reports a lost capture.
        const bool clicked = Input().EndPress(this);
        if (m_controlStyle.Contains(csCaptureMouse))
            SetMouseCapture(false);
        if (clicked) {
            const TRect client = GetClientRect();
            if (x >= client.Left && x < client.Right && y >= client.Top && y < client.Bottom)
                Click();
        }
    }
    MouseUp(button, KeysToShiftState(message.WParam), x, y);
}

void TControl::Click() {
    Fire(m_onClick, this);
}

void TControl::MouseCaptureLost() {}

void TControl::DblClick() {
    Fire(m_onDblClick, this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    Fire(m_onMouseDown, this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    Fire(m_onMouseUp, this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
    Fire(m_onMouseMove, this, shift, x, y);
}

void TControl::MouseEnter() {
    Fire(m_onMouseEnter, this);
}

void TControl::MouseLeave() {
    Fire(m_onMouseLeave, this);
}

void TControl::SetMouseInside(bool inside) {
    if (inside == m_mouseInside)
        return;
    m_mouseInside = inside;
    if (inside)
        MouseEnter();
    else
        MouseLeave();
}

void TControl::Resize() {
    Fire(m_onResize, this);
}

bool TControl::GetMouseCapture() const {
    return Input().GetCaptureControl() == this;
}

void TControl::SetMouseCapture(bool capture) {
    if (capture)
        Input().TakeCapture(this);
    else
        Input().ReleaseCapture(this);
}

TControl* CaptureControl() {
    return Input().GetCaptureControl();
}

TForm* GetParentForm(TControl* control) {
    if (control == nullptr)
        return nullptr;
    while (control->GetParent() != nullptr)
        control = control->GetParent();
    return dynamic_cast<TForm*>(control);
}

} // namespace vcl
