#pragma once
// TControl: the base of everything that sits on a form: a place in its parent, a size,
// visibility, a caption, a hint, a font and a colour, mouse events and painting.
//
// Messages reach a control through WindowProc, a replaceable handler (save it, install
// your own, forward to the saved one, put it back). The default handler, WndProc, does the
// class library's bookkeeping and calls Dispatch, whose switch calls the typed handlers
// (MouseDown, Click, ...); a descendant adds its own message handlers by overriding
// Dispatch and calling the inherited Dispatch for the rest. Messages nobody handles go
// to DefaultHandler (the platform's default window procedure for a windowed control).
//
// Sizes go through two hooks before they change: CanResize (may change or refuse the new
// size) and, when AutoSize is on, CanAutoSize (the size the content wants). A refused size
// leaves the size as it was; the position still changes.

#include "vcl/core/Accessible.h"
#include "vcl/core/Color.h"
#include "vcl/core/Component.h"
#include "vcl/core/Font.h"
#include "vcl/core/Method.h"
#include "vcl/core/Set.h"
#include "vcl/core/Types.h"
#include "vcl/win/Canvas.h"
#include "vcl/win/Message.h"

#include <memory>
#include <optional>
#include <string>

namespace vcl {

class TControl;
class TWinControl;
class TForm;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

enum TShiftStateFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateFlag>;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

enum TControlStyleFlag {
    csAcceptsControls, // other controls may sit on it
    csCaptureMouse,    // a left press captures the mouse until it is released
    csClickEvents,     // a left press and release inside make a Click
    csSetCaption,
    csOpaque,       // paints its whole rectangle: nothing beneath needs painting first
    csDoubleClicks, // double-click messages make DblClick; without it they are presses
    csFixedWidth,
    csFixedHeight,
    csReplicatable,
    csNoStdEvents
};
using TControlStyle = TSet<TControlStyleFlag>;

using TMouseEvent =
    TMethod<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = TMethod<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = TMethod<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = TMethod<void(TObject* Sender, char& Key)>;

// The shift state of a mouse message's key flags (MK_*), with the Alt key's state added.
TShiftState KeysToShiftState(WPARAM keys);
// The shift state of the keyboard right now.
TShiftState KeyboardShiftState();

// The canvas of a control. Inside painting it draws on the DC the paint lends it; at any
// other time it takes a DC of the control for itself (for a window-less control, its
// parent's DC moved to and clipped by the control's rectangle) and gives it back after the
// message being handled, or when FreeDeviceContexts is called.
class TControlCanvas : public TCanvas {
public:
    explicit TControlCanvas(TControl* control) : m_control(control) {}
    ~TControlCanvas() override;

    TControl* GetControl() const { return m_control; }
    // Gives back the DC the canvas took for itself, if any.
    void FreeHandle();

protected:
    void CreateHandle() override;

private:
    TControl* m_control;
    std::optional<WindowDC> m_ownDC; // the DC taken outside painting, if any
};

// Gives back every DC that control canvases took for themselves.
void FreeDeviceContexts() noexcept;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    const char* ClassName() const override { return "TControl"; }

    TWinControl* GetParent() const { return m_parent; }
    virtual void SetParent(TWinControl* parent);

    int GetLeft() const { return m_left; }
    int GetTop() const { return m_top; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    void SetLeft(int left) { SetBounds(left, m_top, m_width, m_height); }
    void SetTop(int top) { SetBounds(m_left, top, m_width, m_height); }
    void SetWidth(int width) { SetBounds(m_left, m_top, width, m_height); }
    void SetHeight(int height) { SetBounds(m_left, m_top, m_width, height); }
    virtual void SetBounds(int left, int top, int width, int height);
    TRect GetBoundsRect() const { return Bounds(m_left, m_top, m_width, m_height); }
    void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }

    virtual TRect GetClientRect() const { return Rect(0, 0, m_width, m_height); }
    int GetClientWidth() const { return GetClientRect().Width(); }
    int GetClientHeight() const { return GetClientRect().Height(); }
    void SetClientWidth(int width) { SetClientSize(width, GetClientHeight()); }
    void SetClientHeight(int height) { SetClientSize(GetClientWidth(), height); }
    virtual void SetClientSize(int width, int height);
    // The screen position of the client area's top-left corner.
    virtual TPoint GetClientOrigin() const;
    TPoint ClientToScreen(TPoint point) const;
    TPoint ScreenToClient(TPoint point) const;

    bool GetVisible() const { return m_visible; }
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible, and so are all its parents.
    bool IsShowing() const;
    bool GetEnabled() const { return m_enabled; }
    virtual void SetEnabled(bool enabled);

    const std::string& GetCaption() const { return m_caption; }
    void SetCaption(const std::string& caption);
    const std::string& GetHint() const { return m_hint; }
    void SetHint(const std::string& hint);
    bool GetShowHint() const { return m_showHint; }
    void SetShowHint(bool show);

    TFont* GetFont() { return &m_font; }
    void SetFont(const TFont* font) { m_font.Assign(font); }
    // On by default: the control takes its parent's font until its own is changed.
    bool GetParentFont() const { return m_parentFont; }
    void SetParentFont(bool parentFont);
    TColor GetColor() const { return m_color; }
    void SetColor(TColor color);

    TAlign GetAlign() const { return m_align; }
    void SetAlign(TAlign align);
    bool GetAutoSize() const { return m_autoSize; }
    virtual void SetAutoSize(bool autoSize);

    TControlStyle GetControlStyle() const { return m_controlStyle; }
    void SetControlStyle(TControlStyle style) { m_controlStyle = style; }

    // Sets or clears csLoading, csReading or csDesigning; clearing csLoading calls Loaded.
    void SetComponentStateFlag(TComponentStateFlag flag, bool on);

    virtual void Invalidate();
    virtual void Update();
    // Invalidate, then paint at once.
    virtual void Repaint();
    void BringToFront();
    void SendToBack();

    const TWndMethod& GetWindowProc() const { return m_windowProc; }
    void SetWindowProc(const TWndMethod& handler);
    // Sends a message to the control's WindowProc and returns its result.
    LRESULT Perform(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);

    virtual void WndProc(TMessage& message);
    virtual void Dispatch(TMessage& message);
    virtual void DefaultHandler(TMessage& message);

    bool GetMouseCapture() const;
    void SetMouseCapture(bool capture);
    // The mouse is over the control (between MouseEnter and MouseLeave).
    bool IsMouseInside() const { return m_mouseInside; }

    const TNotifyEvent& GetOnClick() const { return m_onClick; }
    void SetOnClick(const TNotifyEvent& handler) { m_onClick = handler; }
    const TNotifyEvent& GetOnDblClick() const { return m_onDblClick; }
    void SetOnDblClick(const TNotifyEvent& handler) { m_onDblClick = handler; }
    const TMouseEvent& GetOnMouseDown() const { return m_onMouseDown; }
    void SetOnMouseDown(const TMouseEvent& handler) { m_onMouseDown = handler; }
    const TMouseEvent& GetOnMouseUp() const { return m_onMouseUp; }
    void SetOnMouseUp(const TMouseEvent& handler) { m_onMouseUp = handler; }
    const TMouseMoveEvent& GetOnMouseMove() const { return m_onMouseMove; }
    void SetOnMouseMove(const TMouseMoveEvent& handler) { m_onMouseMove = handler; }
    const TNotifyEvent& GetOnMouseEnter() const { return m_onMouseEnter; }
    void SetOnMouseEnter(const TNotifyEvent& handler) { m_onMouseEnter = handler; }
    const TNotifyEvent& GetOnMouseLeave() const { return m_onMouseLeave; }
    void SetOnMouseLeave(const TNotifyEvent& handler) { m_onMouseLeave = handler; }
    const TNotifyEvent& GetOnResize() const { return m_onResize; }
    void SetOnResize(const TNotifyEvent& handler) { m_onResize = handler; }

    // The windowed control whose window takes this control's input, holds its mouse
    // capture and paints it: the control itself when it has a window of its own, else its
    // parent (null without one).
    virtual TWinControl* GetInputHost() const { return m_parent; }
    // The window the control's hint is registered with (the input host's), and the hint's
    // area in that window's client coordinates.
    HWND GetHintHost() const;
    virtual TRect GetHintRect() const { return GetBoundsRect(); }

    virtual void Click();
    virtual void DblClick();

    // What a screen reader is told about the control: by default a part named by its
    // accessible name, else its caption, else its hint, with its place and its visible,
    // enabled and focus states.
    virtual AccessibleInfo DescribeAccessible() const;
    // For a control whose caption stands beside it, in a label of its own.
    const std::string& GetAccessibleName() const { return m_accessibleName; }
    void SetAccessibleName(const std::string& name) { m_accessibleName = name; }
    // Its parts, in reading order; none by default.
    virtual int GetAccessibleChildCount() const { return 0; }
    virtual std::shared_ptr<AccessibleNode> GetAccessibleChild(int) const { return nullptr; }
    // The default action a screen reader asked for; false when there is none.
    virtual bool DoAccessibleAction() { return false; }
    // The node that answers for the control, made on first use; it outlives the control
    // only as a part that says it is gone.
    std::shared_ptr<AccessibleNode> GetAccessibleNode();

protected:
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseEnter();
    virtual void MouseLeave();
    // The press ended without a release here: the mouse capture went elsewhere (another
    // window took it, Alt+Tab, a menu opened) or the system cancelled the mode. The release
    // that may come later is no click.
    virtual void MouseCaptureLost();

    virtual bool CanResize(int& newWidth, int& newHeight);
    virtual bool CanAutoSize(int& newWidth, int& newHeight);
    // Asks both hooks; false when the size must stay as it is.
    bool CheckNewSize(int& newWidth, int& newHeight);
    // With AutoSize on, lets the hooks size the control again.
    virtual void AdjustSize();
    virtual void Resize();
    virtual void Loaded();

    // The font's OnChange handler: the control's font is its own from now on.
    virtual void FontChanged(TObject* sender);
    virtual void TextChanged();
    virtual void VisibleChanged();
    virtual void EnabledChanged();
    virtual void ColorChanged();
    // The parent's font changed and this control follows it.
    void ParentFontChanged();

    // Stores the new bounds; the windowed control moves its window here.
    virtual void ApplyBounds(int left, int top, int width, int height);
    void StoreBounds(int left, int top, int width, int height);
    void UpdateHintTool();
    void RequestAlign();
    // For constructors: the initial visibility and size setting, without side effects.
    void InitVisible(bool visible) { m_visible = visible; }
    void InitAutoSize(bool autoSize) { m_autoSize = autoSize; }
    // Sets whether the mouse is over the control and fires MouseEnter or MouseLeave.
    void SetMouseInside(bool inside);

private:
    friend class TWinControl;

    void HandleButtonDown(TMessage& message, TMouseButton button, bool doubleClick);
    void HandleButtonUp(TMessage& message, TMouseButton button);
    bool DoCanAutoSize(int& newWidth, int& newHeight);

    TWinControl* m_parent = nullptr;
    int m_left = 0;
    int m_top = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_visible = true;
    bool m_enabled = true;
    std::string m_caption;
    std::string m_hint;
    std::string m_accessibleName;
    bool m_showHint = false;
    TFont m_font;
    bool m_parentFont = true;
    bool m_followingParentFont = false;
    TColor m_color = clWindow;
    TAlign m_align = alNone;
    bool m_autoSize = false;
    TControlStyle m_controlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    TWndMethod m_windowProc;
    bool m_mouseInside = false;

    TNotifyEvent m_onClick;
    TNotifyEvent m_onDblClick;
    TMouseEvent m_onMouseDown;
    TMouseEvent m_onMouseUp;
    TMouseMoveEvent m_onMouseMove;
    TNotifyEvent m_onMouseEnter;
    TNotifyEvent m_onMouseLeave;
    TNotifyEvent m_onResize;
    std::shared_ptr<class ControlAccessibleNode> m_accessibleNode;
};

// The form the control sits on (the control itself when it is a form), or null.
TForm* GetParentForm(TControl* control);

// The control holding the mouse capture, or null.
TControl* CaptureControl();

} // namespace vcl
