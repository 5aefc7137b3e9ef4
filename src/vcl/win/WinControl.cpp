#include "vcl/win/WinControl.h"

#include "vcl/core/Exceptions.h"
#include "vcl/win/Application.h"
#include "vcl/win/Form.h"
#include "vcl/win/HintWindow.h"

#include <algorithm>

namespace vcl {

namespace {

TWinControl* BoundControl(HWND window) {
    return reinterpret_cast<TWinControl*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

void Unbind(HWND window) {
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
}

// How deep the window procedures are nested: the DCs that canvases took for themselves
// are given back when the outermost message is done.
int g_windowProcDepth = 0;

bool IsMouseMessage(UINT msg) {
    return msg >= WM_MOUSEFIRST && msg <= WM_MBUTTONDBLCLK;
}

// The mouse buttons held down as of the message being handled, as MK_* flags. Wine sends
// WM_MOUSEHOVER without them, so the hover's own flags cannot be trusted for the buttons.
WPARAM HeldMouseButtons() {
    WPARAM keys = 0;
    if (GetKeyState(VK_LBUTTON) < 0)
        keys |= MK_LBUTTON;
    if (GetKeyState(VK_RBUTTON) < 0)
        keys |= MK_RBUTTON;
    if (GetKeyState(VK_MBUTTON) < 0)
        keys |= MK_MBUTTON;
    return keys;
}

} // namespace

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {
    m_brush.SetColor(GetColor());
}

TWinControl::~TWinControl() {
    // From here on the window's messages go to the default procedure: the object is half
    // destroyed, and whatever handler a descendant installed may already be gone.
    if (m_handle != nullptr)
        Unbind(m_handle);
    while (!m_controls.empty()) {
        TControl* child = m_controls.back();
        RemoveControl(child);
        delete child;
    }
    if (m_handle != nullptr) {
        FreeDeviceContexts();
        detail::ClearCaptureControl(this);
        Application->GetHintWindow().Remove(this);
        HWND window = m_handle;
        m_handle = nullptr;
        DestroyWindow(window);
        detail::CountHandle(HandleKind::Window, -1);
    }
}

HWND TWinControl::GetHandle() {
    if (m_handle == nullptr)
        CreateWnd();
    return m_handle;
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

void TWinControl::RegisterWindowClass(const TCreateParams& params) {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA existing = {};
    existing.cbSize = sizeof(existing);
    if (GetClassInfoExA(instance, params.WinClassName.c_str(), &existing)) {
        if (existing.lpfnWndProc != &TWinControl::StdWndProc)
            throw EInvalidOperation("Window class " + params.WinClassName +
                                    " belongs to another window procedure");
        return;
    }
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = params.ClassStyle;
    windowClass.lpfnWndProc = &TWinControl::StdWndProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.lpszClassName = params.WinClassName.c_str();
    if (!RegisterClassExA(&windowClass))
        throw EOSError("Cannot register window class " + params.WinClassName);
}

void TWinControl::CreateWnd() {
    TCreateParams params;
    CreateParams(params);
    if ((params.Style & WS_CHILD) != 0 && params.WndParent == nullptr)
        throw EInvalidOperation("Control '" + GetName() + "' has no parent window");
    RegisterWindowClass(params);
    HWND window =
        CreateWindowExA(params.ExStyle, params.WinClassName.c_str(), params.Caption.c_str(),
                        params.Style, params.X, params.Y, params.Width, params.Height,
                        params.WndParent, nullptr, GetModuleHandleA(nullptr), this);
    if (window == nullptr || m_handle != window)
        throw EOSError("Error creating window " + params.WinClassName);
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
    if (m_handle == nullptr)
        return;
    for (TControl* child : m_controls) {
        if (auto* windowed = dynamic_cast<TWinControl*>(child))
            windowed->DestroyHandle();
    }
    DestroyWnd();
}

void TWinControl::DestroyWnd() {
    if (m_handle == nullptr)
        return;
    FreeDeviceContexts();
    detail::ClearCaptureControl(this);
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
    HWND window = m_handle;
    Unbind(window);
    m_handle = nullptr;
    DestroyWindow(window);
    detail::CountHandle(HandleKind::Window, -1);
}

void TWinControl::RecreateWnd() {
    if (m_handle == nullptr)
        return;
    DestroyHandle();
    HandleNeeded();
}

LRESULT CALLBACK TWinControl::StdWndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    TWinControl* control = nullptr;
    if (msg == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        control = static_cast<TWinControl*>(create->lpCreateParams);
        if (control != nullptr) {
            SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(control));
            control->m_handle = window;
            detail::CountHandle(HandleKind::Window, 1);
        }
    } else {
        control = BoundControl(window);
    }
    if (control == nullptr)
        return DefWindowProcA(window, msg, wParam, lParam);

    TMessage message{msg, wParam, lParam, 0};
    ++g_windowProcDepth;
    try {
        control->m_windowProc(message);
    } catch (...) {
        Application->HandleException(control);
    }
    --g_windowProcDepth;
    // The system destroyed the window on its own (with its parent, or after a failed
    // creation): the object lets go of it. The object is still bound here only then.
    if (msg == WM_NCDESTROY && BoundControl(window) == control) {
        Unbind(window);
        control->m_handle = nullptr;
        detail::CountHandle(HandleKind::Window, -1);
    }
    if (g_windowProcDepth == 0)
        FreeDeviceContexts();
    return message.Result;
}

void TWinControl::WndProc(TMessage& message) {
    switch (message.Msg) {
    case WM_MOUSEMOVE:
        TrackMouse(message);
        break;
    case WM_MOUSELEAVE:
        if (m_mouseControl != nullptr) {
            TControl* left = m_mouseControl;
            m_mouseControl = nullptr;
            left->SetMouseInside(false);
        }
        SetMouseInside(false);
        break;
    default:
        break;
    }
    if (IsMouseMessage(message.Msg) && RouteMouseToChild(message))
        return;
    TControl::WndProc(message);
}

void TWinControl::TrackMouse(TMessage& message) {
    const TPoint point = Point(GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam));
    // A window that holds the mouse capture hears of moves outside it too: those do not
    // bring the mouse in (the tracking would report it gone at once, at every move).
    const TRect client = GetClientRect();
    const bool over = point.x >= client.Left && point.x < client.Right && point.y >= client.Top &&
                      point.y < client.Bottom;
    if (!IsMouseInside() && m_handle != nullptr && over) {
        ArmMouseTracking();
        SetMouseInside(true);
    }
    TControl* under = ControlAtPos(point, true);
    if (under != m_mouseControl) {
        TControl* left = m_mouseControl;
        m_mouseControl = under;
        if (left != nullptr)
            left->SetMouseInside(false);
        if (under != nullptr)
            under->SetMouseInside(true);
    }
}

void TWinControl::ArmMouseTracking() {
    TRACKMOUSEEVENT track = {};
    track.cbSize = sizeof(track);
    track.dwFlags = TME_LEAVE | (WantsMouseHover() ? TME_HOVER : 0);
    track.hwndTrack = m_handle;
    track.dwHoverTime = HOVER_DEFAULT;
    TrackMouseEvent(&track);
}

bool TWinControl::RouteMouseToChild(TMessage& message) {
    TControl* target = nullptr;
    if (m_handle != nullptr && GetCapture() == m_handle) {
        TControl* captured = CaptureControl();
        if (captured != nullptr && captured != this && captured->GetParent() == this)
            target = captured;
    } else {
        target =
            ControlAtPos(Point(GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)), false);
    }
    if (target == nullptr)
        return false;
    const int x = GET_X_LPARAM(message.LParam) - target->GetLeft();
    const int y = GET_Y_LPARAM(message.LParam) - target->GetTop();
    message.Result = target->Perform(message.Msg, message.WParam, MAKELPARAM(x, y));
    return true;
}

TControl* TWinControl::ControlAtPos(TPoint point, bool allowDisabled) const {
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it) {
        TControl* child = *it;
        if (dynamic_cast<TWinControl*>(child) != nullptr)
            continue;
        if (!child->GetVisible() || (!child->GetEnabled() && !allowDisabled))
            continue;
        const TRect r = child->GetBoundsRect();
        if (point.x >= r.Left && point.x < r.Right && point.y >= r.Top && point.y < r.Bottom)
            return child;
    }
    return nullptr;
}

void TWinControl::Dispatch(TMessage& message) {
    switch (message.Msg) {
    case WM_PAINT:
        WMPaint(message);
        return;
    case WM_ERASEBKGND:
        WMEraseBkgnd(message);
        return;
    case WM_WINDOWPOSCHANGING:
        WMWindowPosChanging(message);
        return;
    case WM_WINDOWPOSCHANGED:
        WMWindowPosChanged(message);
        return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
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
        DefaultHandler(message);
        return;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        WORD key = static_cast<WORD>(message.WParam);
        KeyUp(key, KeyboardShiftState());
        if (key == 0)
            return;
        DefaultHandler(message);
        return;
    }
    case WM_CHAR: {
        char key = static_cast<char>(message.WParam);
        KeyPress(key);
        if (key == 0)
            return;
        DefaultHandler(message);
        return;
    }
    case WM_SETFOCUS:
        DefaultHandler(message);
        DoEnter();
        return;
    case WM_KILLFOCUS:
        DefaultHandler(message);
        DoExit();
        return;
    case WM_MOUSEHOVER:
        MouseHover(KeysToShiftState(message.WParam | HeldMouseButtons()),
                   GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam));
        // A hover report ends the hover tracking: ask for the next period.
        if (IsMouseInside() && m_handle != nullptr)
            ArmMouseTracking();
        return;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(message.LParam) != m_handle)
            detail::ClearCaptureControl(this);
        DefaultHandler(message);
        return;
    default:
        TControl::Dispatch(message);
        return;
    }
}

void TWinControl::DefaultHandler(TMessage& message) {
    if (m_handle != nullptr)
        message.Result = DefWindowProcA(m_handle, message.Msg, message.WParam, message.LParam);
}

void TWinControl::WMPaint(TMessage& message) {
    if (message.WParam != 0) {
        PaintHandler(reinterpret_cast<HDC>(message.WParam));
        return;
    }
    PaintDC paint(m_handle);
    if (!m_doubleBuffered) {
        PaintHandler(paint.Get());
        return;
    }
    RECT client = {};
    ::GetClientRect(m_handle, &client);
    OwnedDC memory = CreateMemoryDC(paint.Get());
    GdiBitmap bitmap(CreateCompatibleBitmap(paint.Get(), client.right, client.bottom));
    if (!memory || !bitmap) {
        PaintHandler(paint.Get());
        return;
    }
    SelectGuard select(memory.Get(), bitmap.Get());
    // Only the part that needs painting travels to the screen; the memory DC is clipped
    // the same way so that nothing else is drawn for nothing.
    const RECT& dirty = paint.PaintRect();
    IntersectClipRect(memory.Get(), dirty.left, dirty.top, dirty.right, dirty.bottom);
    Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory.Get()),
            reinterpret_cast<LPARAM>(memory.Get()));
    PaintHandler(memory.Get());
    BitBlt(paint.Get(), dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top,
           memory.Get(), dirty.left, dirty.top, SRCCOPY);
}

void TWinControl::WMEraseBkgnd(TMessage& message) {
    HDC dc = reinterpret_cast<HDC>(message.WParam);
    // Painting into memory (double buffering, PaintTo) always starts from the background;
    // the window's own erase is skipped when the painting covers everything anyway.
    const bool intoMemory = message.WParam == static_cast<WPARAM>(message.LParam);
    const bool skip = !intoMemory && (GetControlStyle().Contains(csOpaque) || m_doubleBuffered);
    if (!skip && dc != nullptr) {
        RECT client = {};
        const TRect r = GetClientRect();
        client = RECT{r.Left, r.Top, r.Right, r.Bottom};
        GdiBrush brush(CreateSolidBrush(ColorToGdi(m_brush.GetColor())));
        ::FillRect(dc, &client, brush.Get());
    }
    message.Result = 1;
}

void TWinControl::WMWindowPosChanging(TMessage& message) {
    auto* pos = reinterpret_cast<WINDOWPOS*>(message.LParam);
    const TComponentState& state = GetComponentState();
    if (pos != nullptr && (pos->flags & SWP_NOSIZE) == 0 &&
        !state.Contains(TComponentStateFlag::csReading) &&
        !state.Contains(TComponentStateFlag::csDestroying) &&
        (pos->cx != GetWidth() || pos->cy != GetHeight())) {
        int width = pos->cx;
        int height = pos->cy;
        if (CheckNewSize(width, height)) {
            pos->cx = width;
            pos->cy = height;
        } else {
            pos->flags |= SWP_NOSIZE;
        }
    }
    DefaultHandler(message);
}

void TWinControl::WMWindowPosChanged(TMessage& message) {
    // The bounds are current before WM_MOVE and WM_SIZE go out, so their handlers read
    // the new place.
    UpdateBoundsFromWindow();
    DefaultHandler(message);
}

void TWinControl::UpdateBoundsFromWindow() {
    if (m_handle == nullptr)
        return;
    RECT r = {};
    if ((GetWindowLongA(m_handle, GWL_STYLE) & WS_CHILD) != 0) {
        GetWindowRect(m_handle, &r);
        MapWindowPoints(HWND_DESKTOP, ::GetParent(m_handle), reinterpret_cast<POINT*>(&r), 2);
    } else if (IsIconic(m_handle)) {
        WINDOWPLACEMENT placement = {};
        placement.length = sizeof(placement);
        GetWindowPlacement(m_handle, &placement);
        r = placement.rcNormalPosition;
    } else {
        GetWindowRect(m_handle, &r);
    }
    StoreBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void TWinControl::ApplyBounds(int left, int top, int width, int height) {
    StoreBounds(left, top, width, height);
    if (m_handle != nullptr)
        SetWindowPos(m_handle, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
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
    if (m_handle == nullptr)
        return TControl::GetClientRect();
    RECT r = {};
    ::GetClientRect(m_handle, &r);
    return Rect(r.left, r.top, r.right, r.bottom);
}

TPoint TWinControl::GetClientOrigin() const {
    if (m_handle == nullptr)
        return TControl::GetClientOrigin();
    POINT p = {0, 0};
    ::ClientToScreen(m_handle, &p);
    return Point(p.x, p.y);
}

void TWinControl::InsertControl(TControl* control) {
    m_controls.push_back(control);
    control->m_parent = this;
    if (control->GetParentFont())
        control->ParentFontChanged();
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
        if (m_handle != nullptr)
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
        if (windowed->m_handle != nullptr)
            SetWindowPos(windowed->m_handle, toFront ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    } else {
        control->Invalidate();
    }
}

void TWinControl::PaintHandler(HDC dc) {
    bool hasWindowless = false;
    for (TControl* child : m_controls) {
        if (dynamic_cast<TWinControl*>(child) == nullptr) {
            hasWindowless = true;
            break;
        }
    }
    if (!hasWindowless) {
        PaintWindow(dc);
        return;
    }
    {
        SavedDC saved(dc);
        int clip = SIMPLEREGION;
        // Opaque window-less children cover their rectangle: nothing beneath is painted.
        for (TControl* child : m_controls) {
            if (dynamic_cast<TWinControl*>(child) != nullptr || !child->GetVisible() ||
                !child->GetControlStyle().Contains(csOpaque))
                continue;
            const TRect r = child->GetBoundsRect();
            clip = ExcludeClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
            if (clip == NULLREGION)
                break;
        }
        if (clip != NULLREGION)
            PaintWindow(dc);
    }
    PaintControls(dc, nullptr);
}

void TWinControl::PaintControls(HDC dc, TControl* first) {
    auto it = m_controls.begin();
    if (first != nullptr) {
        it = std::find(m_controls.begin(), m_controls.end(), first);
        if (it == m_controls.end())
            it = m_controls.begin();
    }
    // A child's Paint may change the list (hide or free a control); walk a copy.
    const std::vector<TControl*> children(it, m_controls.end());
    for (TControl* child : children) {
        if (dynamic_cast<TWinControl*>(child) != nullptr || !child->GetVisible())
            continue;
        if (std::find(m_controls.begin(), m_controls.end(), child) == m_controls.end())
            continue;
        const TRect r = child->GetBoundsRect();
        const RECT bounds{r.Left, r.Top, r.Right, r.Bottom};
        if (!RectVisible(dc, &bounds))
            continue;
        SavedDC saved(dc);
        POINT origin = {};
        GetWindowOrgEx(dc, &origin);
        SetWindowOrgEx(dc, origin.x - r.Left, origin.y - r.Top, nullptr);
        IntersectClipRect(dc, 0, 0, r.Width(), r.Height());
        child->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    }
}

void TWinControl::PaintWindow(HDC) {}

void TWinControl::PaintTo(HDC dc, int x, int y) {
    SavedDC saved(dc);
    POINT origin = {};
    GetWindowOrgEx(dc, &origin);
    SetWindowOrgEx(dc, origin.x - x, origin.y - y, nullptr);
    const TRect client = GetClientRect();
    IntersectClipRect(dc, 0, 0, client.Width(), client.Height());
    Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(dc));
    Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    for (TControl* child : m_controls) {
        auto* windowed = dynamic_cast<TWinControl*>(child);
        if (windowed != nullptr && windowed->GetVisible())
            windowed->PaintTo(dc, windowed->GetLeft(), windowed->GetTop());
    }
}

void TWinControl::Invalidate() {
    if (m_handle != nullptr)
        InvalidateRect(m_handle, nullptr, GetControlStyle().Contains(csOpaque) ? FALSE : TRUE);
}

void TWinControl::Update() {
    if (m_handle != nullptr)
        UpdateWindow(m_handle);
}

void TWinControl::Repaint() {
    Invalidate();
    Update();
}

HWND TWinControl::GetHintHost() const {
    return m_handle;
}

void TWinControl::SetTabStop(bool tabStop) {
    if (tabStop == m_tabStop)
        return;
    m_tabStop = tabStop;
    if (m_handle != nullptr) {
        LONG style = GetWindowLongA(m_handle, GWL_STYLE);
        style = tabStop ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP);
        SetWindowLongA(m_handle, GWL_STYLE, style);
    }
}

bool TWinControl::Focused() const {
    return m_handle != nullptr && GetFocus() == m_handle;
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

void TWinControl::MouseHover(TShiftState, int, int) {}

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

void TWinControl::TextChanged() {
    if (m_handle != nullptr)
        SetWindowTextA(m_handle, GetCaption().c_str());
}

void TWinControl::VisibleChanged() {
    if (m_handle != nullptr)
        ShowWindow(m_handle, GetVisible() ? SW_SHOWNOACTIVATE : SW_HIDE);
    else if (GetVisible() && GetParent() != nullptr && GetParent()->HandleAllocated())
        HandleNeeded();
    if (!GetVisible())
        SetMouseInside(false);
    UpdateHintTool();
    RequestAlign();
}

void TWinControl::EnabledChanged() {
    if (m_handle != nullptr)
        EnableWindow(m_handle, GetEnabled() ? TRUE : FALSE);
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
