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

} // namespace vcl
