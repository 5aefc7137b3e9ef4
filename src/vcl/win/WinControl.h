#pragma once
// TWinControl: a control with a window of its own, made on demand (GetHandle) from the
// parameters its CreateParams gives. It holds child controls in z-order (the first is the
// bottom one), paints its window-less children over what it painted itself, routes mouse
// messages to the window-less child under the cursor (or to the one that captured the
// mouse), tracks the mouse entering and leaving, and takes the keyboard focus.
//
// The window is a BoundWindow: bound to the object when it is made, every message it
// receives goes to WindowProc, and no exception leaves the window procedure (see
// BoundWindow.h). An exception thrown while the window is being made comes out of the call
// that made it (GetHandle, HandleNeeded), and no window is left.
//
// The class is spread over files by job: WinControl.cpp (the window's lifetime, children
// and layout), WinControlWndProc.cpp (the window procedure), WinControlMouse.cpp (mouse
// routing and tracking), WinControlKeyboard.cpp (keys and focus) and WinControlPaint.cpp
// (the paint pipeline).

#include "vcl/win/BoundWindow.h"
#include "vcl/win/Control.h"

#include <string>
#include <vector>

namespace vcl {

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    const char* ClassName() const override { return "TWinControl"; }

    // The window, made (with the parent's window) when first asked for.
    HWND GetHandle();
    bool HandleAllocated() const { return m_window.Get() != nullptr; }
    // The window if it exists, without making it.
    HWND HandleOrNull() const { return m_window.Get(); }
    void HandleNeeded() { GetHandle(); }

    int GetControlCount() const { return static_cast<int>(m_controls.size()); }
    TControl* GetControl(int index) const { return m_controls.at(index); }
    // The topmost visible window-less child at a client point (enabled ones only unless
    // allowDisabled), or null.
    TControl* ControlAtPos(TPoint point, bool allowDisabled) const;

    bool GetTabStop() const { return m_tabStop; }
    void SetTabStop(bool tabStop);
    // Whether Tab and Shift+Tab stop here now: a tab stop that can take the focus. A
    // control of a group that is one tab stop (a radio group) narrows it down.
    virtual bool TakesTabFocus() const { return m_tabStop && CanFocus(); }
    bool Focused() const;
    virtual bool CanFocus() const;
    void SetFocus();

    bool GetDoubleBuffered() const { return m_doubleBuffered; }
    void SetDoubleBuffered(bool doubleBuffered) { m_doubleBuffered = doubleBuffered; }
    // The background: erasing fills the client area with the brush's colour (the
    // control's Color).
    TBrush* GetBrush() { return &m_brush; }

    // Paints the control and its children into a DC with the control's top-left at (x, y),
    // as its window would show them.
    void PaintTo(HDC dc, int x, int y);

    TRect GetClientRect() const override;
    TPoint GetClientOrigin() const override;
    void Invalidate() override;
    void Update() override;
    void Repaint() override;
    TWinControl* GetInputHost() const override { return const_cast<TWinControl*>(this); }
    TRect GetHintRect() const override { return GetClientRect(); }
    // Adds whether it can take the focus and has it.
    AccessibleInfo DescribeAccessible() const override;

    const TKeyEvent& GetOnKeyDown() const { return m_onKeyDown; }
    void SetOnKeyDown(const TKeyEvent& handler) { m_onKeyDown = handler; }
    const TKeyEvent& GetOnKeyUp() const { return m_onKeyUp; }
    void SetOnKeyUp(const TKeyEvent& handler) { m_onKeyUp = handler; }
    const TKeyPressEvent& GetOnKeyPress() const { return m_onKeyPress; }
    void SetOnKeyPress(const TKeyPressEvent& handler) { m_onKeyPress = handler; }
    const TNotifyEvent& GetOnEnter() const { return m_onEnter; }
    void SetOnEnter(const TNotifyEvent& handler) { m_onEnter = handler; }
    const TNotifyEvent& GetOnExit() const { return m_onExit; }
    void SetOnExit(const TNotifyEvent& handler) { m_onExit = handler; }

    void WndProc(TMessage& message) override;
    void Dispatch(TMessage& message) override;
    void DefaultHandler(TMessage& message) override;

protected:
    virtual void CreateParams(TCreateParams& params);
    virtual void CreateWnd();
    virtual void DestroyWnd();
    // Destroys the window, if any, so that the next GetHandle makes it anew with the
    // current parameters.
    void DestroyHandle();
    void RecreateWnd();

    virtual void KeyDown(WORD& key, TShiftState shift);
    virtual void KeyUp(WORD& key, TShiftState shift);
    virtual void KeyPress(char& key);
    virtual void DoEnter();
    virtual void DoExit();

    // Paints the control's own content; window-less children are painted after it.
    virtual void PaintWindow(HDC dc);
    void PaintControls(HDC dc, TControl* first);
    void PaintHandler(HDC dc);
    // Fills the background of a memory DC that the control is painted into (see
    // EraseIntoMemoryMessage).
    void EraseIntoMemory(HDC dc);
    virtual void AlignControls(TControl* control, TRect& rect);

    // Typed handlers of the messages every windowed control handles.
    // WM_PAINT: wParam, when not 0, is a DC to paint into instead of the window's.
    virtual void WMPaint(TMessage& message);
    // WM_ERASEBKGND (DC in wParam): fills with the brush unless opaque; Result 1.
    virtual void WMEraseBkgnd(TMessage& message);
    // WM_WINDOWPOSCHANGING (WINDOWPOS* in lParam): the size hooks may change or refuse a size.
    virtual void WMWindowPosChanging(TMessage& message);
    // WM_WINDOWPOSCHANGED: the object's bounds follow the window.
    virtual void WMWindowPosChanged(TMessage& message);
    // WM_KEYDOWN, WM_SYSKEYDOWN (key in wParam): KeyDown, then Tab moves the focus.
    virtual void WMKeyDown(TMessage& message);
    // WM_KEYUP, WM_SYSKEYUP (key in wParam): KeyUp.
    virtual void WMKeyUp(TMessage& message);
    // WM_CHAR (character in wParam): KeyPress.
    virtual void WMChar(TMessage& message);
    // WM_GETOBJECT (object id in lParam): the accessible object of that id, if the control
    // has one, else the default answer.
    virtual void WMGetObject(TMessage& message);
    // The node for an object id of the window: the client area's (OBJID_CLIENT) by
    // default; a control adds ids of its own for parts without a window.
    virtual std::shared_ptr<AccessibleNode> AccessibleNodeForObject(LONG objectId);

    void ApplyBounds(int left, int top, int width, int height) override;
    void TextChanged() override;
    void VisibleChanged() override;
    void EnabledChanged() override;
    void ColorChanged() override;
    void FontChanged(TObject* sender) override;
    void Resize() override;

    // Window styles for the visible and enabled state and the tab stop.
    DWORD StateStyle() const;

    // Whether the mouse tracking also asks for WM_MOUSEHOVER while the mouse is in the
    // window; asked each time the tracking is armed.
    virtual bool WantsMouseHover() const { return false; }
    // WM_MOUSEHOVER: the mouse rested on the window for a hover period (key flags and the
    // client position unpacked). Afterwards the tracking asks for the next period.
    virtual void MouseHover(TShiftState shift, int x, int y);

private:
    friend class TControl;

    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    void MoveControl(TControl* control, bool toFront);
    void Realign();
    void UpdateBoundsFromWindow();
    bool RouteMouseToChild(TMessage& message);
    void TrackMouse(TMessage& message);
    void ArmMouseTracking();
    // The capture left this window: the control that held it (this one or a window-less
    // child) loses its press.
    void EndMouseCapture();
    void MouseLeftWindow();
    void CreateChildHandles();
    // What the window's procedure calls: the current WindowProc.
    void MainWndProc(TMessage& message);

    BoundWindow m_window;
    std::vector<TControl*> m_controls;
    TControl* m_mouseControl = nullptr; // window-less child under the mouse
    TBrush m_brush;
    bool m_tabStop = false;
    bool m_doubleBuffered = false;
    bool m_aligning = false;

    TKeyEvent m_onKeyDown;
    TKeyEvent m_onKeyUp;
    TKeyPressEvent m_onKeyPress;
    TNotifyEvent m_onEnter;
    TNotifyEvent m_onExit;
};

} // namespace vcl
