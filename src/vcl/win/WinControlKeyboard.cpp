#include "vcl/win/WinControl.h"

#include "vcl/core/Exceptions.h"
#include "vcl/win/Form.h"

namespace vcl {

void TWinControl::WMKeyDown(TMessage& message) {
    WORD key = static_cast<WORD>(message.WParam);
    const TShiftState shift = KeyboardShiftState();
    KeyDown(key, shift);
    if (key == 0)
        return;
    if (key == VK_TAB && message.Msg == WM_KEYDOWN && !shift.Contains(ssCtrl) &&
        !shift.Contains(ssAlt)) {
        if (TForm* form = GetParentForm(this)) {
            form->SelectNext(this, !shift.Contains(ssShift));
            return;
        }
    }
    if ((key == VK_RETURN || key == VK_ESCAPE) && message.Msg == WM_KEYDOWN) {
        TForm* form = GetParentForm(this);
        if (form != nullptr && form->DialogKey(key))
            return;
    }
    DefaultHandler(message);
}

void TWinControl::WMKeyUp(TMessage& message) {
    WORD key = static_cast<WORD>(message.WParam);
    KeyUp(key, KeyboardShiftState());
    if (key == 0)
        return;
    DefaultHandler(message);
}

void TWinControl::WMChar(TMessage& message) {
    char key = static_cast<char>(message.WParam);
    KeyPress(key);
    if (key == 0)
        return;
    DefaultHandler(message);
}

void TWinControl::SetTabStop(bool tabStop) {
    if (tabStop == m_tabStop)
        return;
    m_tabStop = tabStop;
    if (m_window.Get() != nullptr) {
        LONG style = GetWindowLongA(m_window.Get(), GWL_STYLE);
        style = tabStop ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP);
        SetWindowLongA(m_window.Get(), GWL_STYLE, style);
    }
}

bool TWinControl::Focused() const {
    return m_window.Get() != nullptr && GetFocus() == m_window.Get();
}

bool TWinControl::CanFocus() const {
    for (const TControl* c = this; c != nullptr; c = c->GetParent()) {
        if (!c->GetVisible() || !c->GetEnabled())
            return false;
    }
    return true;
}

void TWinControl::SetFocus() {
    if (!CanFocus())
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    ::SetFocus(GetHandle());
}

void TWinControl::KeyDown(WORD& key, TShiftState shift) {
    Fire(m_onKeyDown, this, key, shift);
}

void TWinControl::KeyUp(WORD& key, TShiftState shift) {
    Fire(m_onKeyUp, this, key, shift);
}

void TWinControl::KeyPress(char& key) {
    Fire(m_onKeyPress, this, key);
}

void TWinControl::DoEnter() {
    Fire(m_onEnter, this);
}

void TWinControl::DoExit() {
    Fire(m_onExit, this);
}

} // namespace vcl
