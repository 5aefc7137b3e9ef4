#include "gui/controls/GsCustomControl.h"

namespace gs {

namespace {

bool IsPressKey(WORD key) {
    return key == VK_SPACE || key == VK_RETURN;
}

} // namespace

GsCustomControl::GsCustomControl(vcl::TComponent* owner) : TCustomControl(owner) {}

GsCustomControl::~GsCustomControl() = default;

bool GsCustomControl::IsInside(int x, int y) const {
    return x >= 0 && x < GetWidth() && y >= 0 && y < GetHeight();
}

ButtonFlags GsCustomControl::GetButtonFlags() const {
    ButtonFlags flags;
    flags.enabled = GetEnabled();
    flags.focused = Focused();
    flags.keyPressed = m_keyPressed;
    flags.hovered = m_hovered;
    flags.mousePressed = m_mousePressed;
    return flags;
}

void GsCustomControl::PaintNow() {
    HWND window = HandleOrNull();
    if (window == nullptr || !IsWindowVisible(window))
        return;
    // A DC of its own for this one paint: nothing is left behind when the change came
    // outside any message (or while the window is on its way out).
    vcl::WindowDC dc(window);
    if (!dc)
        return;
    vcl::CanvasHandleScope scope(GetCanvas(), dc.Get());
    Paint();
}

void GsCustomControl::SetEnabled(bool enabled) {
    TCustomControl::SetEnabled(enabled);
    Invalidate();
}

void GsCustomControl::WndProc(vcl::TMessage& message) {
    // The face covers the whole window: erasing first would only flicker.
    if (message.Msg == WM_ERASEBKGND) {
        message.Result = 1;
        return;
    }
    TCustomControl::WndProc(message);
}

void GsCustomControl::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
    if (button == vcl::mbLeft && !m_mousePressed) {
        m_mousePressed = true;
        PaintNow();
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

void GsCustomControl::MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
    if (button == vcl::mbLeft && m_mousePressed) {
        m_mousePressed = false;
        PaintNow();
    }
    TCustomControl::MouseUp(button, shift, x, y);
}

void GsCustomControl::MouseMove(vcl::TShiftState shift, int x, int y) {
    const bool inside = IsInside(x, y);
    if (inside != m_hovered) {
        m_hovered = inside;
        PaintNow();
    }
    TCustomControl::MouseMove(shift, x, y);
}

void GsCustomControl::MouseLeave() {
    if (m_hovered) {
        m_hovered = false;
        PaintNow();
    }
    TCustomControl::MouseLeave();
}

void GsCustomControl::MouseCaptureLost() {
    if (m_mousePressed) {
        m_mousePressed = false;
        PaintNow();
    }
    TCustomControl::MouseCaptureLost();
}

void GsCustomControl::MouseHover(vcl::TShiftState shift, int x, int y) {
    if (shift.Contains(vcl::ssLeft))
        MouseDown(vcl::mbLeft, shift, x, y);
    else if (shift.Contains(vcl::ssRight))
        MouseDown(vcl::mbRight, shift, x, y);
    else if (shift.Contains(vcl::ssMiddle))
        MouseDown(vcl::mbMiddle, shift, x, y);
}

void GsCustomControl::KeyDown(WORD& key, vcl::TShiftState shift) {
    if (IsPressKey(key) && !m_keyPressed) {
        m_keyPressed = true;
        PaintNow();
    }
    TCustomControl::KeyDown(key, shift);
}

void GsCustomControl::KeyUp(WORD& key, vcl::TShiftState shift) {
    if (IsPressKey(key) && m_keyPressed) {
        m_keyPressed = false;
        PaintNow();
    }
    TCustomControl::KeyUp(key, shift);
}

void GsCustomControl::DoEnter() {
    PaintNow();
    TCustomControl::DoEnter();
}

void GsCustomControl::DoExit() {
    PaintNow();
    TCustomControl::DoExit();
}

} // namespace gs
