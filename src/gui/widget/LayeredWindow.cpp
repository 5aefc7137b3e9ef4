#include "gui/widget/LayeredWindow.h"

#include "rtl/Assert.h"
#include "vcl/win/Handles.h"

namespace gs {

namespace {

constexpr LONG kLayeredStyles = WS_EX_LAYERED | WS_EX_TRANSPARENT;

// The picture's own alpha, at full strength, over what lies beneath.
constexpr BLENDFUNCTION kSourceAlphaOver = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};

} // namespace

bool UpdateExStyle(HWND window, bool layered, bool clickThrough) {
    const LONG style = GetWindowLongA(window, GWL_EXSTYLE);
    const LONG wanted = (layered ? WS_EX_LAYERED : 0) | (clickThrough ? WS_EX_TRANSPARENT : 0);
    if ((style & kLayeredStyles) == wanted)
        return false;
    SetWindowLongA(window, GWL_EXSTYLE, (style & ~kLayeredStyles) | wanted);
    return true;
}

void LayeredAttributes::ClearLayered(HWND window, bool clearClickThrough) const {
    if (UpdateExStyle(window, false, !clearClickThrough && m_clickThrough)) {
        // What the layered window showed was the system's copy: the window paints itself
        // again from now on.
        RedrawWindow(window, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    }
}

LayeredWindowMaker::LayeredWindowMaker()
    : m_setLayeredWindowAttributes(FindLayeredFunctions().setLayeredWindowAttributes) {}

LayeredWindowMaker::~LayeredWindowMaker() = default;

void LayeredWindowMaker::Apply(HWND window) const {
    KV_ASSERT(IsEnabled(), "IsEnabled()", "src\\gui\\widget\\LayeredWindow");
    if (!m_useColorKey && !m_useAlpha) {
        ClearLayered(window, false);
        return;
    }
    UpdateExStyle(window, true, m_clickThrough);
    const DWORD flags = (m_useColorKey ? LWA_COLORKEY : 0) | (m_useAlpha ? LWA_ALPHA : 0);
    m_setLayeredWindowAttributes(window, m_colorKey, m_alpha, flags);
}

PerPixelLayeredWindowBase::PerPixelLayeredWindowBase()
    : m_updateLayeredWindow(FindLayeredFunctions().updateLayeredWindow) {}

PerPixelLayeredWindowBase::~PerPixelLayeredWindowBase() = default;

bool PerPixelLayeredWindowBase::IsPerPixel(HBITMAP bitmap) const {
    BITMAP description = {};
    if (GetObjectA(bitmap, sizeof(description), &description) == 0)
        return false;
    return description.bmBitsPixel == 32 && m_usePerPixelAlpha;
}

void PerPixelLayeredWindowBase::Apply(HWND window, vcl::TBitmap* bitmap) {
    // Without the system's function the window cannot take a picture as its face: it stays
    // an ordinary window, and whoever shows it decides whether it should be seen at all.
    if (!IsEnabled())
        return;
    const HBITMAP handle = GetBitmapHandle(bitmap);
    if (!m_useAlpha && !IsPerPixel(handle)) {
        if (!m_useColorKey) {
            ClearLayered(window, false);
            return;
        }
        UpdateExStyle(window, true, m_clickThrough);
        UpdateFromBitmap(window, handle, kSourceAlphaOver, ULW_COLORKEY);
        return;
    }
    // The key plays no part here; a constant alpha weakens the picture's own.
    BLENDFUNCTION blend = kSourceAlphaOver;
    UpdateExStyle(window, true, m_clickThrough);
    if (m_useAlpha)
        blend.SourceConstantAlpha = m_alpha;
    UpdateFromBitmap(window, handle, blend, ULW_ALPHA);
}

void PerPixelLayeredWindowBase::UpdateFromBitmap(HWND window, HBITMAP bitmap, BLENDFUNCTION blend,
                                                 DWORD flags) const {
    POINT source = {0, 0};
    vcl::WindowDC windowDC(window);
    vcl::OwnedDC memory = vcl::CreateMemoryDC(windowDC.Get());
    // The window stays where it is and takes the picture's size.
    RECT place = {};
    GetWindowRect(window, &place);
    POINT destination = {place.left, place.top};
    BITMAP description = {};
    GetObjectA(bitmap, sizeof(description), &description);
    SIZE size = {description.bmWidth, description.bmHeight};
    vcl::SelectGuard select(memory.Get(), bitmap);
    m_updateLayeredWindow(window, windowDC.Get(), &destination, &size, memory.Get(), &source,
                          m_colorKey, &blend, flags);
}

HBITMAP TPerPixelLayeredWindowMaker::GetBitmapHandle(vcl::TBitmap* bitmap) {
    // A bitmap can be selected into one DC at a time: the bitmap's own canvas lets go of it
    // (after finishing what it drew) and takes it again when it next draws.
    if (vcl::BitmapMemoryUser* user = bitmap->GetMemoryUser()) {
        user->BeforePixelAccess();
        user->ReleaseBitmapMemory();
    }
    return static_cast<HBITMAP>(bitmap->GetNativeHandle());
}

} // namespace gs
