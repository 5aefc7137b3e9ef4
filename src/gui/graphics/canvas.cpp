#include "gui/graphics/canvas.h"

namespace gs {

void CopyCanvasToBitmap(TCanvas* canvas, TBitmap* bitmap, const TRect& rect) {
    // The format first, so that the size change allocates 24-bit memory once.
    bitmap->SetPixelFormat(vcl::pf24bit);
    bitmap->SetSize(rect.Width(), rect.Height());
    if (rect.IsEmpty())
        return;
    canvas->SetCopyMode(vcl::cmSrcCopy);
    vcl::GetBitmapCanvas(bitmap)->CopyRect(vcl::Rect(0, 0, rect.Width(), rect.Height()), canvas,
                                           rect);
}

void CopyBitmapToCanvas(TCanvas* canvas, const TRect& rect, TBitmap* bitmap, TPoint origin) {
    if (rect.IsEmpty())
        return;
    canvas->SetCopyMode(vcl::cmSrcCopy);
    // Equal sizes make this a plain BitBlt: between two 32-bit DIB sections every byte of a
    // pixel is copied, alpha included.
    const TRect source = vcl::Bounds(origin.x, origin.y, rect.Width(), rect.Height());
    canvas->CopyRect(rect, vcl::GetBitmapCanvas(bitmap), source);
}

void BlendLayerOnCanvas(TCanvas* canvas, const TRect& rect, const TBitmap* layer, TPoint origin,
                        int opacity) {
    if (rect.IsEmpty())
        return;
    // The copy is kept from one blend to the next (windows paint on one thread), and for
    // the process, past every static's end: a paint blends many layers of one size, sixteen
    // bars for one, and each would otherwise make a bitmap and a device context of its own.
    static TBitmap* const copy = new TBitmap();
    CopyCanvasToBitmap(canvas, copy, rect);
    BlendLayerClipped(copy, vcl::Rect(0, 0, rect.Width(), rect.Height()), layer, origin, opacity);
    CopyBitmapToCanvas(canvas, rect, copy, vcl::Point(0, 0));
}

} // namespace gs
