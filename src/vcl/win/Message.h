#pragma once
// A window message as the class library's window procedures see it, and the handler type
// that a control's WindowProc holds. A handler sets Result when the message's answer
// matters; an unhandled message goes on to the control's default handling.
//
//   TWndMethod saved = form->GetWindowProc();
//   form->SetWindowProc(TWndMethod(this, &TMaker::FormWindowProc));
//   ... in FormWindowProc: if (message.Msg == WM_ERASEBKGND) { message.Result = 1; return; }
//       saved(message);
//   form->SetWindowProc(saved);

#include "vcl/core/Method.h"

#include <windows.h>
#include <windowsx.h>

namespace vcl {

struct TMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

using TWndMethod = TMethod<void(TMessage& Message)>;

// Messages of the class library itself, above the range the system and the program use.
constexpr UINT CM_BASE = 0xB000;
constexpr UINT CM_RELEASE = CM_BASE + 1; // a form frees itself once the message arrives

// Painting into memory: when the class library paints a control into a memory DC (double
// buffering, PaintTo), it sends WM_ERASEBKGND with that DC in both wParam and lParam. Such
// an erase always fills the background, since the memory holds nothing yet; the erase
// Windows asks for (lParam 0) may be skipped when the painting covers everything anyway.
inline TMessage EraseIntoMemoryMessage(HDC dc) {
    return TMessage{WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(dc), 0};
}
inline bool IsEraseIntoMemory(const TMessage& message) {
    return message.Msg == WM_ERASEBKGND && message.WParam != 0 &&
           message.WParam == static_cast<WPARAM>(message.LParam);
}

} // namespace vcl
