#pragma once
// TInputRecord: where the program's controls stand with the mouse, in one record the
// application keeps (Application->GetRecords().input): which control holds the mouse
// capture and which control's left press may still become a click. Both are held through
// the control's input host (TControl::GetInputHost): the control itself when it has a
// window, its parent for a window-less one, which then routes the captured mouse to it.
//
// A press becomes a click when the button is released over the same control; a release
// elsewhere, a capture another window takes (WM_CAPTURECHANGED) or a cancelled mode
// (WM_CANCELMODE) ends it without one.

namespace vcl {

class TControl;
class TWinControl;

class TInputRecord {
public:
    // The control holding the mouse capture, or null.
    TControl* GetCaptureControl() const { return m_capture; }
    // Takes the capture for the control through its host's window; nothing without one.
    void TakeCapture(TControl* control);
    // Lets the capture go if the control holds it.
    void ReleaseCapture(TControl* control);
    // The child of the host that holds the capture, or null.
    TControl* CapturedChild(const TWinControl* host) const;

    // A left press on the control, to become a click at a release over it.
    void Press(TControl* control) { m_pressed = control; }
    // Ends the control's press; true when it had one.
    bool EndPress(TControl* control);

    // The host's window lost the capture, its mode was cancelled or it goes: the capture
    // and the press of the host or of a child of it end. Returns the child that held
    // either, or null.
    TControl* HostLost(const TWinControl* host);
    // The control goes: what it held ends, without a word to anyone.
    void Forget(const TControl* control);

private:
    bool HeldThrough(const TControl* control, const TWinControl* host) const;

    TControl* m_capture = nullptr;
    TControl* m_pressed = nullptr;
};

} // namespace vcl
