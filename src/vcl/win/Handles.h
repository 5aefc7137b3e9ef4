#pragma once
// Owners of Win32 handles, one type per kind, and scope guards for device contexts.
//
//   GdiObject<H>   a font, brush, pen, bitmap or region: DeleteObject
//   OwnedIcon      DestroyIcon
//   OwnedMenu      DestroyMenu
//   OwnedDC        CreateCompatibleDC ... DeleteDC
//   WindowDC       GetDC ... ReleaseDC (a window's client area, or the screen for null)
//   PaintDC        BeginPaint ... EndPaint
//   SelectGuard    SelectObject, and the replaced object put back
//
// Windows have their owner elsewhere: BoundWindow (BoundWindow.h), which also binds them to
// their handler. A bitmap's DIB section is a GdiBitmap of its pixel buffer.
//
// An owner is move-only and hands its handle out only through Get(); a borrowed handle is
// the plain Win32 type. Every owner counts itself in LiveHandleCount, so tests can check
// that creating and destroying things leaves nothing behind.

#include <windows.h>

#include <utility>

namespace vcl {

enum class HandleKind { GdiObject, Icon, Menu, DeviceContext, Window, Timer, Count };

// Handles of the kind the class library holds right now.
int LiveHandleCount(HandleKind kind);

namespace detail {
void CountHandle(HandleKind kind, int delta);

struct GdiObjectPolicy {
    static constexpr HandleKind kKind = HandleKind::GdiObject;
    static void Release(HGDIOBJ handle) { DeleteObject(handle); }
};
struct IconPolicy {
    static constexpr HandleKind kKind = HandleKind::Icon;
    static void Release(HICON handle) { DestroyIcon(handle); }
};
struct MenuPolicy {
    static constexpr HandleKind kKind = HandleKind::Menu;
    static void Release(HMENU handle) { DestroyMenu(handle); }
};
struct MemoryDCPolicy {
    static constexpr HandleKind kKind = HandleKind::DeviceContext;
    static void Release(HDC handle) { DeleteDC(handle); }
};
} // namespace detail

template <typename Handle, typename Policy> class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) : m_handle(handle) {
        if (m_handle != nullptr)
            detail::CountHandle(Policy::kKind, 1);
    }
    ~UniqueHandle() { Reset(); }

    UniqueHandle(UniqueHandle&& other) noexcept
        : m_handle(std::exchange(other.m_handle, nullptr)) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, nullptr);
        }
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    Handle Get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }

    void Reset(Handle handle = nullptr) {
        if (m_handle != nullptr) {
            Policy::Release(m_handle);
            detail::CountHandle(Policy::kKind, -1);
        }
        m_handle = handle;
        if (m_handle != nullptr)
            detail::CountHandle(Policy::kKind, 1);
    }

    // Gives the handle up without releasing it.
    Handle Detach() {
        if (m_handle != nullptr)
            detail::CountHandle(Policy::kKind, -1);
        return std::exchange(m_handle, nullptr);
    }

private:
    Handle m_handle = nullptr;
};

template <typename H> using GdiObject = UniqueHandle<H, detail::GdiObjectPolicy>;
using GdiFont = GdiObject<HFONT>;
using GdiBrush = GdiObject<HBRUSH>;
using GdiPen = GdiObject<HPEN>;
using GdiBitmap = GdiObject<HBITMAP>;
using GdiRegion = GdiObject<HRGN>;
using OwnedIcon = UniqueHandle<HICON, detail::IconPolicy>;
using OwnedMenu = UniqueHandle<HMENU, detail::MenuPolicy>;

// A memory device context made by CreateCompatibleDC.
using OwnedDC = UniqueHandle<HDC, detail::MemoryDCPolicy>;

// A memory DC compatible with the given DC, or with the screen.
inline OwnedDC CreateMemoryDC(HDC compatibleWith = nullptr) {
    return OwnedDC(CreateCompatibleDC(compatibleWith));
}

// The DC of a window's client area, or of the whole screen for a null window.
class WindowDC {
public:
    explicit WindowDC(HWND window) : m_window(window), m_dc(GetDC(window)) {
        if (m_dc != nullptr)
            detail::CountHandle(HandleKind::DeviceContext, 1);
    }
    ~WindowDC() {
        if (m_dc != nullptr) {
            ReleaseDC(m_window, m_dc);
            detail::CountHandle(HandleKind::DeviceContext, -1);
        }
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;

    HDC Get() const { return m_dc; }
    explicit operator bool() const { return m_dc != nullptr; }

private:
    HWND m_window;
    HDC m_dc;
};

// The DC of one WM_PAINT: validates the update region when it ends.
class PaintDC {
public:
    explicit PaintDC(HWND window) : m_window(window) { m_dc = BeginPaint(window, &m_paint); }
    ~PaintDC() { EndPaint(m_window, &m_paint); }
    PaintDC(const PaintDC&) = delete;
    PaintDC& operator=(const PaintDC&) = delete;

    HDC Get() const { return m_dc; }
    const RECT& PaintRect() const { return m_paint.rcPaint; }

private:
    HWND m_window;
    HDC m_dc = nullptr;
    PAINTSTRUCT m_paint = {};
};

// Selects an object into a DC for a scope and puts the replaced one back.
class SelectGuard {
public:
    SelectGuard(HDC dc, HGDIOBJ object) : m_dc(dc), m_previous(SelectObject(dc, object)) {}
    ~SelectGuard() {
        if (m_previous != nullptr && m_previous != HGDI_ERROR)
            SelectObject(m_dc, m_previous);
    }
    SelectGuard(const SelectGuard&) = delete;
    SelectGuard& operator=(const SelectGuard&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

// Saves a DC's state (origin, clipping, selected objects) for a scope.
class SavedDC {
public:
    explicit SavedDC(HDC dc) : m_dc(dc), m_index(SaveDC(dc)) {}
    ~SavedDC() {
        if (m_index != 0)
            RestoreDC(m_dc, m_index);
    }
    SavedDC(const SavedDC&) = delete;
    SavedDC& operator=(const SavedDC&) = delete;

private:
    HDC m_dc;
    int m_index;
};

} // namespace vcl
