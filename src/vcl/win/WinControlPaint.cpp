#include "vcl/win/WinControl.h"

#include <algorithm>

namespace vcl {

void TWinControl::WMPaint(TMessage& message) {
    if (message.WParam != 0) {
        PaintHandler(reinterpret_cast<HDC>(message.WParam));
        return;
    }
    PaintDC paint(m_window.Get());
    if (!m_doubleBuffered) {
        PaintHandler(paint.Get());
        return;
    }
    RECT client = {};
    ::GetClientRect(m_window.Get(), &client);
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
    EraseIntoMemory(memory.Get());
    PaintHandler(memory.Get());
    BitBlt(paint.Get(), dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top,
           memory.Get(), dirty.left, dirty.top, SRCCOPY);
}

void TWinControl::WMEraseBkgnd(TMessage& message) {
    HDC dc = reinterpret_cast<HDC>(message.WParam);
    const bool intoMemory = IsEraseIntoMemory(message);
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

void TWinControl::EraseIntoMemory(HDC dc) {
    TMessage message = EraseIntoMemoryMessage(dc);
    m_windowProc(message);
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
    EraseIntoMemory(dc);
    Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    for (TControl* child : m_controls) {
        auto* windowed = dynamic_cast<TWinControl*>(child);
        if (windowed != nullptr && windowed->GetVisible())
            windowed->PaintTo(dc, windowed->GetLeft(), windowed->GetTop());
    }
}

void TWinControl::Invalidate() {
    if (m_window.Get() != nullptr && IsWindowVisible(m_window.Get()))
        InvalidateRect(m_window.Get(), nullptr,
                       GetControlStyle().Contains(csOpaque) ? FALSE : TRUE);
}

void TWinControl::Update() {
    if (m_window.Get() != nullptr)
        UpdateWindow(m_window.Get());
}

void TWinControl::Repaint() {
    Invalidate();
    Update();
}

} // namespace vcl
