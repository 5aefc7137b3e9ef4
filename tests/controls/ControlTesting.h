#pragma once
// A borderless form to put the controls on, rendered into a bitmap as its window would
// show it, and a check for whether the form's window has something left to repaint.

#include "vcl/core/Bitmap.h"
#include "vcl/win/Application.h"
#include "vcl/win/Form.h"
#include "vcl/win/HintWindow.h"

#include <windows.h>

#include <memory>

namespace controltest {

// A plain colour as GDI takes it, without the RGB macro of windows.h.
constexpr vcl::TColor Rgb(int r, int g, int b) {
    return (vcl::RGB)(r, g, b);
}

class TestForm : public vcl::TForm {
public:
    explicit TestForm(vcl::TColor color) : TForm(nullptr) {
        SetBorderStyle(vcl::bsNone);
        SetBounds(0, 0, 120, 60);
        SetColor(color);
    }
};

// The form's client area as its window would show it, 24-bit.
inline std::unique_ptr<vcl::TBitmap> Render(vcl::TForm* form) {
    auto bitmap = std::make_unique<vcl::TBitmap>();
    bitmap->SetPixelFormat(vcl::pf24bit);
    bitmap->SetSize(form->GetClientWidth(), form->GetClientHeight());
    form->PaintTo(vcl::GetBitmapCanvas(bitmap.get())->GetHandle(), 0, 0);
    return bitmap;
}

// Shows the form and lets it paint, so that nothing is waiting to be repainted.
inline void ShowPainted(vcl::TForm* form) {
    form->Show();
    UpdateWindow(form->GetHandle());
    ValidateRect(form->GetHandle(), nullptr);
}

inline bool WaitsForRepaint(vcl::TForm* form) {
    return GetUpdateRect(form->GetHandle(), nullptr, FALSE) != FALSE;
}

// A mouse move at (x, y) of the form's window, over a hinted control, and the messages
// handled until the tooltip the move has due is made (for at most a generous five
// seconds): the tooltip window.
inline HWND TooltipAfterMoveOver(vcl::TForm* form, int x, int y) {
    SendMessageW(form->GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    const vcl::HintWindow& hints = vcl::Application->GetHintWindow();
    const DWORD start = GetTickCount();
    while (hints.IsTooltipDue() && GetTickCount() - start < 5000) {
        vcl::Application->ProcessMessages();
        Sleep(1);
    }
    return hints.GetHandle();
}

} // namespace controltest
