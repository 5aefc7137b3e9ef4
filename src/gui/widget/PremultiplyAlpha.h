#pragma once
// Per-pixel-alpha windows take premultiplied pixels, while every picture of the program
// keeps straight alpha. A picture is premultiplied once, just before it is handed to such
// a window: a second run would darken it again.

#include "vcl/core/Bitmap.h"

namespace gs {

// Replaces B, G and R of every pixel of a 32-bit bitmap by colour x alpha / 255 (integer
// arithmetic, truncated); alpha stays. Any other bitmap is left as it is.
void PremultiplyAlpha(vcl::TBitmap* bitmap);

} // namespace gs
