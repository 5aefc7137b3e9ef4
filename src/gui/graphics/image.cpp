#include "gui/graphics/image.h"

#include "rtl/Assert.h"

#include <array>
#include <cstdint>
#include <optional>

namespace gs {

using vcl::pf24bit;
using vcl::pf32bit;

namespace {

// The blend's constant 1/255 is an extended-precision value (0.00392156862745098039...).
constexpr long double kOneOver255 = 1.0L / 255.0L;

// trunc(v) for 0 <= v < 2^31. A direct conversion of an extended value switches the x87
// rounding mode twice per value, which stalls; converting through a double truncates with one
// instruction. Rounding to double can only carry v up to the next integer, never below the
// integer under it, so one comparison in extended precision puts that case right.
inline std::int32_t TruncateExtended(long double v) {
    std::int32_t n = static_cast<std::int32_t>(static_cast<double>(v));
    if (static_cast<long double>(n) > v)
        --n;
    return n;
}

// Per layer alpha A, the two weights of the blend, each rounded to a double:
//   a = A * (1/255), c = o * a, k = 1 - a, with o = opacity * (1/255).
// c is formed in extended precision and then rounded, like every other product here: a
// plain double product rounds once less and differs for eight (opacity, alpha) pairs
// (opacity 109 with alpha 117, among them), enough to change a result by one.
struct BlendWeights {
    std::array<double, 256> layer;      // c
    std::array<double, 256> background; // k
    // Results for an opaque layer pixel, by layer byte; valid when background[255] is 0.
    std::array<std::uint8_t, 256> opaque;

    explicit BlendWeights(int opacity) {
        const double o = static_cast<double>(opacity * kOneOver255);
        for (int alpha = 0; alpha < 256; ++alpha) {
            const double a = static_cast<double>(alpha * kOneOver255);
            layer[alpha] = static_cast<double>(static_cast<long double>(o) * a);
            background[alpha] = 1.0 - a;
        }
        // An opaque layer pixel keeps nothing of the background (k = 0), so its result
        // depends on the layer byte alone: trunc(s * c + d * 0) = trunc(s * c).
        for (int value = 0; value < 256; ++value)
            opaque[value] = static_cast<std::uint8_t>(static_cast<long double>(value) * layer[255]);
    }
};

// d = trunc(s * c + d * k), both products and the sum in extended precision. The background
// keeps the weight 1 - a whatever the opacity, so below full opacity a layer pixel darkens
// what is under it by its own alpha and adds only part of its colour.
template <int TargetBytes>
void BlendRows(TBitmap* target, const TRect& rect, const TBitmap* layer, TPoint origin,
               int opacity) {
    // Nearly every blend is at full opacity: its weights are worked out once.
    static const BlendWeights full(255);
    const std::optional<BlendWeights> other =
        opacity == 255 ? std::nullopt : std::optional<BlendWeights>(std::in_place, opacity);
    const BlendWeights& weights = other ? *other : full;
    const bool opaqueByTable = weights.background[255] == 0.0;
    const int width = rect.Width();
    for (int i = 0; i < rect.Height(); ++i) {
        const std::uint8_t* s = layer->ScanLine(origin.y + i) + 4 * origin.x;
        std::uint8_t* d = target->ScanLine(rect.Top + i) + TargetBytes * rect.Left;
        for (int j = 0; j < width; ++j, s += 4, d += TargetBytes) {
            if (s[3] == 0)
                continue; // c = 0 and k = 1: exactly d
            if (s[3] == 255 && opaqueByTable) {
                d[0] = weights.opaque[s[0]];
                d[1] = weights.opaque[s[1]];
                d[2] = weights.opaque[s[2]];
                continue;
            }
            const double c = weights.layer[s[3]];
            const double k = weights.background[s[3]];
            for (int ch = 0; ch < 3; ++ch) {
                const long double mixed =
                    static_cast<long double>(s[ch]) * c + static_cast<long double>(d[ch]) * k;
                d[ch] = static_cast<std::uint8_t>(TruncateExtended(mixed));
            }
        }
    }
}

constexpr char kSource[] = "src\\gui\\graphics\\image";

// Whether the rectangle lies inside the bitmap. An empty rectangle touches no pixel and lies
// anywhere.
bool IsInside(const TRect& rect, const TBitmap* bitmap) {
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return true;
    return rect.Left >= 0 && rect.Top >= 0 && rect.Right <= bitmap->GetWidth() &&
           rect.Bottom <= bitmap->GetHeight();
}

// The region of the rectangle's size that the origin picks from the layer.
TRect LayerRegion(const TRect& rect, TPoint origin) {
    return vcl::Rect(origin.x, origin.y, origin.x + rect.Width(), origin.y + rect.Height());
}

// The calling limits of the functions that do not clip: the rectangle lies inside the
// target and the region it takes inside the layer. Outside them a row would be read or
// written past its end.
void RequireInside(const TBitmap* target, const TRect& rect, const TBitmap* layer, TPoint origin) {
    KV_ASSERT(IsInside(rect, target), "rect lies inside the target", kSource);
    KV_ASSERT(IsInside(LayerRegion(rect, origin), layer), "the layer region lies inside the layer",
              kSource);
}

int PixelBytesFor(TBitmap* bitmap) {
    if (bitmap->GetPixelFormat() == pf32bit)
        return 4;
    if (bitmap->GetPixelFormat() != pf24bit)
        bitmap->SetPixelFormat(pf24bit);
    return 3;
}

} // namespace

void BlendLayer(TBitmap* background, const TRect& rect, const TBitmap* layer, TPoint origin,
                int opacity) {
    const TBitmap* src = layer;
    KV_ASSERT(src->GetPixelFormat() == pf32bit, "src->PixelFormat == pf32bit",
              "src\\gui\\graphics\\image");
    RequireInside(background, rect, layer, origin);
    if (background->GetPixelFormat() != pf24bit)
        background->SetPixelFormat(pf24bit);
    BlendRows<3>(background, rect, layer, origin, opacity);
}

void BlendLayerOver32(TBitmap* dst, const TRect& rect, const TBitmap* layer, TPoint origin,
                      int opacity) {
    const TBitmap* src = layer;
    KV_ASSERT(src->GetPixelFormat() == pf32bit, "src->PixelFormat == pf32bit", "control");
    KV_ASSERT(dst->GetPixelFormat() == pf32bit, "dst->PixelFormat == pf32bit", "control");
    RequireInside(dst, rect, layer, origin);
    BlendRows<4>(dst, rect, layer, origin, opacity);
}

void BlendWholeLayer(TBitmap* background, const TBitmap* layer, int opacity) {
    BlendLayer(background, vcl::Rect(0, 0, background->GetWidth(), background->GetHeight()), layer,
               vcl::Point(0, 0), opacity);
}

void BlendWholeLayerOver32(TBitmap* dst, const TBitmap* layer, int opacity) {
    BlendLayerOver32(dst, vcl::Rect(0, 0, dst->GetWidth(), dst->GetHeight()), layer,
                     vcl::Point(0, 0), opacity);
}

TRect ClipLayerRect(const TBitmap* background, const TRect& rect, const TBitmap* layer,
                    TPoint& origin) {
    TRect r = rect;
    if (r.Left < 0) {
        origin.x -= r.Left;
        r.Left = 0;
    }
    if (origin.x < 0) {
        r.Left -= origin.x;
        origin.x = 0;
    }
    if (r.Top < 0) {
        origin.y -= r.Top;
        r.Top = 0;
    }
    if (origin.y < 0) {
        r.Top -= origin.y;
        origin.y = 0;
    }
    int availableWidth = layer->GetWidth() - origin.x;
    int availableHeight = layer->GetHeight() - origin.y;
    if (availableWidth < 0)
        availableWidth = 0;
    if (availableHeight < 0)
        availableHeight = 0;
    if (background->GetWidth() < r.Right)
        r.Right = background->GetWidth();
    if (background->GetHeight() < r.Bottom)
        r.Bottom = background->GetHeight();
    if (r.Width() > availableWidth)
        r.Right = r.Left + availableWidth;
    if (r.Height() > availableHeight)
        r.Bottom = r.Top + availableHeight;
    return r;
}

void BlendLayerClipped(TBitmap* background, const TRect& rect, const TBitmap* layer, TPoint origin,
                       int opacity) {
    const TRect clipped = ClipLayerRect(background, rect, layer, origin);
    if (clipped.IsEmpty())
        return;
    BlendLayer(background, clipped, layer, origin, opacity);
}

void OverlayOpaquePixels(TBitmap* backgnd, const TRect& rect, const TBitmap* layer, TPoint origin) {
    KV_ASSERT(backgnd->GetPixelFormat() == pf32bit && layer->GetPixelFormat() == pf32bit,
              "backgnd->PixelFormat == pf32bit && layer->PixelFormat == pf32bit",
              "src\\gui\\Painter\\TextPainter");
    RequireInside(backgnd, rect, layer, origin);
    for (int i = 0; i < rect.Height(); ++i) {
        const std::uint32_t* s =
            reinterpret_cast<const std::uint32_t*>(layer->ScanLine(origin.y + i)) + origin.x;
        std::uint32_t* d =
            reinterpret_cast<std::uint32_t*>(backgnd->ScanLine(rect.Top + i)) + rect.Left;
        for (int j = 0; j < rect.Width(); ++j) {
            // Alpha is the top byte of a little-endian B, G, R, A pixel.
            if ((s[j] >> 24) != 0)
                d[j] = s[j];
        }
    }
}

void FillAlpha(TBitmap* bitmap, int alpha) {
    KV_ASSERT(bitmap->GetPixelFormat() == pf32bit, "bitmap->PixelFormat == pf32bit", "control");
    for (int y = 0; y < bitmap->GetHeight(); ++y) {
        std::uint8_t* p = bitmap->ScanLine(y);
        for (int x = 0; x < bitmap->GetWidth(); ++x, p += 4)
            p[3] = static_cast<std::uint8_t>(alpha);
    }
}

IntensityPlane LuminancePlane(TBitmap* bitmap, const TRect& rect) {
    const int bytes = PixelBytesFor(bitmap);
    const int rows = rect.Height();
    const int columns = rect.Width();
    IntensityPlane plane = AllocPlane(rows, columns);
    for (int i = 0; i < rows; ++i) {
        const std::uint8_t* p = bitmap->ScanLine(rect.Top + i) + bytes * rect.Left;
        for (int j = 0; j < columns; ++j, p += bytes) {
            // Rec. 601 weights as doubles, summed in extended precision; + 0.5 rounds
            // halves up, so a grey (v, v, v) gives v.
            const long double luminance = static_cast<long double>(p[2]) * 0.299 +
                                          static_cast<long double>(p[1]) * 0.587 +
                                          static_cast<long double>(p[0]) * 0.114 + 0.5L;
            plane[i][j] = static_cast<std::int32_t>(luminance);
        }
    }
    return plane;
}

void ApplyAlphaPlane(TBitmap* bitmap, const TRect& rect, IntensityPlane plane) {
    // The plane does not know its size: the caller keeps it at least the rectangle's.
    KV_ASSERT(IsInside(rect, bitmap), "rect lies inside the target", kSource);
    const int bytes = PixelBytesFor(bitmap);
    for (int i = 0; i < rect.Height(); ++i) {
        std::uint8_t* p = bitmap->ScanLine(rect.Top + i) + bytes * rect.Left;
        for (int j = 0; j < rect.Width(); ++j, p += bytes) {
            std::int32_t v = plane[i][j];
            if (v > 255) {
                v = 255;
                plane[i][j] = 255;
            }
            if (bytes == 4)
                p[3] = static_cast<std::uint8_t>(v);
            if (v == 0)
                p[0] = p[1] = p[2] = 0;
        }
    }
}

} // namespace gs
