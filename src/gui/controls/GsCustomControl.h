#pragma once
// GsCustomControl: the base of the skinned buttons. It turns the mouse and the keyboard
// into three flags and redraws at once whenever one of them, the focus or Enabled changes:
//   hovered        the last move was inside the control (IsInside); off at a move outside
//                  and when the mouse leaves the window
//   mouse pressed  the left button went down on the control and is not up yet, wherever
//                  the mouse is now (the press captures the mouse); a press whose capture
//                  is lost or cancelled ends there
//   key pressed    Space or Enter is held down on the control
// The class library's mouse tracking says when the mouse enters and leaves the window
// (OnMouseEnter, OnMouseLeave). With Repeated on it also reports each hover period that
// the mouse rests on the control, and a held button then fires OnMouseDown again once per
// period.
//
// The control paints all of itself: the window's background is never erased.

#include "gui/controls/GsButtonState.h"
#include "vcl/win/CustomControl.h"

namespace gs {

class GsCustomControl : public vcl::TCustomControl {
public:
    explicit GsCustomControl(vcl::TComponent* owner);
    ~GsCustomControl() override;

    const char* ClassName() const override { return "GsCustomControl"; }

    bool GetRepeated() const { return m_repeated; }
    // Takes effect the next time the mouse enters the control.
    void SetRepeated(bool repeated) { m_repeated = repeated; }

    bool IsHovered() const { return m_hovered; }
    bool IsMousePressed() const { return m_mousePressed; }
    bool IsKeyPressed() const { return m_keyPressed; }

    void SetEnabled(bool enabled) override;
    void WndProc(vcl::TMessage& message) override;

protected:
    // Whether a point of the client area belongs to the control.
    virtual bool IsInside(int x, int y) const;

    // The flags, the focus and Enabled, as the choice of the look wants them.
    ButtonFlags GetButtonFlags() const;
    // Paints now, outside a paint message, when the window is on the screen.
    void PaintNow();

    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void MouseMove(vcl::TShiftState shift, int x, int y) override;
    void MouseLeave() override;
    void MouseCaptureLost() override;
    bool WantsMouseHover() const override { return m_repeated; }
    void MouseHover(vcl::TShiftState shift, int x, int y) override;
    void KeyDown(WORD& key, vcl::TShiftState shift) override;
    void KeyUp(WORD& key, vcl::TShiftState shift) override;
    void DoEnter() override;
    void DoExit() override;

private:
    bool m_repeated = false;
    bool m_hovered = false;
    bool m_keyPressed = false;
    bool m_mousePressed = false;
};

} // namespace gs
