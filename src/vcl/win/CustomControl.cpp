#include "vcl/win/CustomControl.h"

namespace vcl {

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner), m_canvas(this) {}

TCustomControl::~TCustomControl() {
    m_canvas.FreeHandle();
}

void TCustomControl::PaintWindow(HDC dc) {
    CanvasHandleScope scope(&m_canvas, dc);
    Paint();
}

void TCustomControl::DestroyWnd() {
    m_canvas.FreeHandle();
    TWinControl::DestroyWnd();
}

} // namespace vcl
