#pragma once
// Bitmaps embedded in a module, the pictures forms hold from their design.

#include "vcl/core/Bitmap.h"

#include <windows.h>

#include <string>

namespace vcl {

// Loads the module's BITMAP resource into the bitmap. A 24-bit or 32-bit resource keeps its
// format; other depths become 24 bits. Raises EResNotFound when the module has no such
// resource.
void LoadBitmapResource(TBitmap* bitmap, HINSTANCE instance, const std::string& name);

} // namespace vcl
