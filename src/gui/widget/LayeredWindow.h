#pragma once
// The window makers: they put the layered-window attributes on a window, knowing nothing of
// forms (they take a window handle, and a bitmap).
//   UpdateExStyle                 sets WS_EX_LAYERED and WS_EX_TRANSPARENT as asked
//   LayeredAttributes             what both makers keep: colour key, click-through, constant
//                                 alpha; and how the layered style comes off again
//   LayeredWindowMaker            a window drawn as usual, its colour key cut out or its
//                                 whole face faded (SetLayeredWindowAttributes)
//   PerPixelLayeredWindowBase     a window whose whole face is one picture, with its alpha
//                                 channel or its colour key (UpdateLayeredWindow)
//   TPerPixelLayeredWindowMaker   ... taking the picture from a class-library bitmap
//
// Both platform functions are found by name when a maker is made (LayeredFunctions.h).
// Their results are not checked: a window they fail on keeps its former state.

#include "gui/widget/LayeredFunctions.h"
#include "vcl/core/Bitmap.h"

#include <windows.h>

namespace gs {

// Sets WS_EX_LAYERED and WS_EX_TRANSPARENT as asked and keeps every other extended style.
// False, with nothing written, when both were already as asked.
bool UpdateExStyle(HWND window, bool layered, bool clickThrough);

class LayeredAttributes {
public:
    COLORREF GetColorKey() const { return m_colorKey; }
    void SetColorKey(COLORREF key) { m_colorKey = key; }
    bool GetUseColorKey() const { return m_useColorKey; }
    void SetUseColorKey(bool on) { m_useColorKey = on; }
    // Mouse input passes through the window to whatever lies beneath.
    bool GetClickThrough() const { return m_clickThrough; }
    void SetClickThrough(bool on) { m_clickThrough = on; }
    // Nothing in the program fades a whole window; the makers honour it all the same.
    bool GetUseAlpha() const { return m_useAlpha; }
    void SetUseAlpha(bool on) { m_useAlpha = on; }
    BYTE GetAlpha() const { return m_alpha; }
    void SetAlpha(BYTE alpha) { m_alpha = alpha; }

    // Takes both styles off the window again.
    void Remove(HWND window) const { ClearLayered(window, true); }

protected:
    // Only ever part of a window maker.
    ~LayeredAttributes() = default;

    // Takes WS_EX_LAYERED off; WS_EX_TRANSPARENT goes too when asked, else follows the
    // click-through setting. A window whose style changed is drawn afresh, frame and all.
    void ClearLayered(HWND window, bool clearClickThrough) const;

    COLORREF m_colorKey = 0xFFFFFFFF;
    bool m_useColorKey = false;
    bool m_clickThrough = false;
    bool m_useAlpha = false;
    BYTE m_alpha = 255;
};

class LayeredWindowMaker : public LayeredAttributes {
public:
    LayeredWindowMaker();
    virtual ~LayeredWindowMaker();
    LayeredWindowMaker(const LayeredWindowMaker&) = delete;
    LayeredWindowMaker& operator=(const LayeredWindowMaker&) = delete;

    // The system has SetLayeredWindowAttributes.
    bool IsEnabled() const { return m_setLayeredWindowAttributes != nullptr; }

    // Puts the colour key and the constant alpha on the window, or takes the layered style
    // off when both are off. Only for an enabled maker.
    void Apply(HWND window) const;

private:
    SetLayeredWindowAttributesFunction m_setLayeredWindowAttributes;
};

class PerPixelLayeredWindowBase : public LayeredAttributes {
public:
    PerPixelLayeredWindowBase();
    virtual ~PerPixelLayeredWindowBase();
    PerPixelLayeredWindowBase(const PerPixelLayeredWindowBase&) = delete;
    PerPixelLayeredWindowBase& operator=(const PerPixelLayeredWindowBase&) = delete;

    // The system has UpdateLayeredWindow. Without it Apply leaves every window as it is.
    bool IsEnabled() const { return m_updateLayeredWindow != nullptr; }

    // Use a 32-bit picture's own alpha channel.
    bool GetPerPixelAlpha() const { return m_usePerPixelAlpha; }
    void SetPerPixelAlpha(bool on) { m_usePerPixelAlpha = on; }

    // Makes the picture the window's whole face, at the window's place and the picture's
    // size. With the picture's alpha (32 bits and per-pixel alpha on) or the constant alpha
    // the pixels are blended, and must be premultiplied (PremultiplyAlpha); otherwise the
    // colour key is cut out, or, with the key off too, the window stops being layered.
    void Apply(HWND window, vcl::TBitmap* bitmap);

protected:
    // The platform bitmap of a class-library bitmap, free to be selected into a DC.
    virtual HBITMAP GetBitmapHandle(vcl::TBitmap* bitmap) = 0;

private:
    bool IsPerPixel(HBITMAP bitmap) const;
    void UpdateFromBitmap(HWND window, HBITMAP bitmap, BLENDFUNCTION blend, DWORD flags) const;

    bool m_usePerPixelAlpha = false;
    UpdateLayeredWindowFunction m_updateLayeredWindow;
};

class TPerPixelLayeredWindowMaker : public PerPixelLayeredWindowBase {
protected:
    HBITMAP GetBitmapHandle(vcl::TBitmap* bitmap) override;
};

} // namespace gs
