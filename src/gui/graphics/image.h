#pragma once
// Compositing of 32-bit layers (B, G, R, A, straight alpha) onto other pictures, and the
// conversions between pictures and intensity planes that the glow runs on.
//
// Only BlendLayerClipped (and BlendLayerOnCanvas through it) clips. The other functions
// expect the rectangle inside the target and the region of the rectangle's size at the
// origin inside the layer; every caller places its layers so, and a call outside these
// limits is an assertion rather than a write past the end of a row.

#include "gui/graphics/IntensityPlane.h"
#include "vcl/core/Bitmap.h"
#include "vcl/core/Types.h"

namespace gs {

using vcl::TBitmap;
using vcl::TPoint;
using vcl::TRect;

// Blends the layer into the rectangle of the background, which is made 24-bit first.
void BlendLayer(TBitmap* background, const TRect& rect, const TBitmap* layer, TPoint origin,
                int opacity);

// The same blend into a 32-bit destination, whose alpha bytes stay as they are.
void BlendLayerOver32(TBitmap* dst, const TRect& rect, const TBitmap* layer, TPoint origin,
                      int opacity);

// BlendLayer over the whole background from the layer's top-left pixel.
void BlendWholeLayer(TBitmap* background, const TBitmap* layer, int opacity);
void BlendWholeLayerOver32(TBitmap* dst, const TBitmap* layer, int opacity);

// The part of the rectangle that lies inside the background and is covered by the layer;
// the origin moves with the rectangle's top-left corner.
TRect ClipLayerRect(const TBitmap* background, const TRect& rect, const TBitmap* layer,
                    TPoint& origin);

// BlendLayer after clipping; the caller's origin is not changed.
void BlendLayerClipped(TBitmap* background, const TRect& rect, const TBitmap* layer, TPoint origin,
                       int opacity);

// Copies every layer pixel whose alpha is not 0, all four bytes, over the background.
void OverlayOpaquePixels(TBitmap* backgnd, const TRect& rect, const TBitmap* layer, TPoint origin);

// Sets the alpha byte of every pixel.
void FillAlpha(TBitmap* bitmap, int alpha);

// A new plane of the rectangle's size holding each pixel's luminance (0-255).
IntensityPlane LuminancePlane(TBitmap* bitmap, const TRect& rect);

// Writes the plane into the alpha bytes of the rectangle; values over 255 are capped (in
// the plane too), and a pixel that gets alpha 0 becomes (0, 0, 0, 0).
void ApplyAlphaPlane(TBitmap* bitmap, const TRect& rect, IntensityPlane plane);

} // namespace gs
