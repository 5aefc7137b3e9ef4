#pragma once
// Pixels between a canvas and bitmaps:
//   CopyCanvasToBitmap   a 24-bit copy of a canvas region
//   CopyBitmapToCanvas   a bitmap region copied unscaled onto a canvas region; between two
//                        32-bit bitmaps the alpha bytes travel too
//   BlendLayerOnCanvas   a 32-bit layer blended onto a canvas region (through a 24-bit copy
//                        of the region, with the arithmetic of BlendLayer)
// An empty rectangle copies and blends nothing.

#include "gui/graphics/image.h"
#include "vcl/win/Canvas.h"

namespace gs {

using vcl::TCanvas;

// The bitmap becomes a 24-bit bitmap of the rectangle's size holding that canvas region.
void CopyCanvasToBitmap(TCanvas* canvas, TBitmap* bitmap, const TRect& rect);

// Copies the bitmap region of the rectangle's size that starts at the origin onto the
// canvas rectangle.
void CopyBitmapToCanvas(TCanvas* canvas, const TRect& rect, TBitmap* bitmap, TPoint origin);

// Blends the layer (pf32bit) onto the canvas rectangle, from the layer pixel at the origin;
// the part of the rectangle the layer does not cover keeps the canvas's pixels.
void BlendLayerOnCanvas(TCanvas* canvas, const TRect& rect, const TBitmap* layer, TPoint origin,
                        int opacity);

} // namespace gs
