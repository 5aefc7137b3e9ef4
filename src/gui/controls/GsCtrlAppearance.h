#pragma once
// GsCtrlAppearance: what a skinned control looks like, one bitmap per visual state; the
// base of the button's and the radio button's appearance sets.
//
// An appearance reports every change of one of its bitmaps through the change handler it
// was made with: the set and the bitmap's index (a radio button's checked set counts from
// 6). The handler is fixed at construction and may be empty.

#include "vcl/core/Bitmap.h"
#include "vcl/core/Method.h"
#include "vcl/core/Persistent.h"

namespace gs {

using TAppearanceChangeEvent = vcl::TMethod<void(vcl::TObject* Sender, int Index)>;

class GsCtrlAppearance : public vcl::TPersistent {
public:
    const char* ClassName() const override { return "GsCtrlAppearance"; }

    // The bitmap to draw for the state (checked: the radio button's checked look), and in
    // `shown` the index of the state it belongs to after the fall-back (GsButtonState.h).
    // The bitmap belongs to the appearance: callers copy it before drawing on it.
    virtual vcl::TBitmap* GetStateBitmap(bool checked, int state, int& shown) = 0;
};

} // namespace gs
