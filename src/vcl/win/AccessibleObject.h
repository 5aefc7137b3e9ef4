#pragma once
// The window side of what screen readers are told (vcl/core/Accessible.h): the IAccessible
// object of Microsoft Active Accessibility over an AccessibleNode, and the change events.
//
//   AnswerGetObject       the answer to WM_GETOBJECT for a node: a new object, handed over
//                         as LresultFromObject does (COM and oleacc are loaded from the
//                         system folder and COM is started on the thread the first time;
//                         the application ends it)
//   NotifyAccessible      NotifyWinEvent: costs nothing when no one listens
//
// Its children are the node's, numbered from 1 in reading order: a screen reader may ask
// the object about child 3, or for child 3's own object. The object holds the node weakly;
// once the part is gone, every question is answered with CO_E_OBJNOTCONNECTED.

#include "vcl/core/Accessible.h"

#include <windows.h>
// After <windows.h>.
#include <oleacc.h>

#include <memory>

namespace vcl {

// The interface id, defined here: mingw-w64's import library of oleacc turns the one of
// its header into a thunk that no QueryInterface matches.
extern const IID kIidAccessible;

// window: the window the node answers for (its parent object is that window's), or null
// for a part inside another.
LRESULT AnswerGetObject(const std::shared_ptr<AccessibleNode>& node, HWND window, WPARAM wParam);

void NotifyAccessible(DWORD event, HWND window, LONG objectId, LONG childId);

// COM as the accessibility objects need it, started on first use (false when the system
// lacks it); the application calls EndAccessibility when it finalises.
bool StartAccessibility();
void EndAccessibility();

} // namespace vcl
