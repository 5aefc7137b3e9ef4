#include "vcl/win/GraphicControl.h"

namespace vcl {

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner), m_canvas(this) {}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::Dispatch(TMessage& message) {
    // The parent lends its DC, moved to this control's corner and clipped to it.
    if (message.Msg == WM_PAINT && message.WParam != 0) {
        CanvasHandleScope scope(&m_canvas, reinterpret_cast<HDC>(message.WParam));
        Paint();
        return;
    }
    TControl::Dispatch(message);
}

} // namespace vcl
