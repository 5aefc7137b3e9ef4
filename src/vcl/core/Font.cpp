#include "vcl/core/Font.h"

#include <cstdint>

namespace vcl {

int MulDiv(int a, int b, int c) {
    if (c == 0)
        return 0;
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const std::int64_t half = (c < 0 ? -static_cast<std::int64_t>(c) : c) / 2;
    const bool negative = (product < 0) != (c < 0);
    const std::int64_t magnitude =
        ((product < 0 ? -product : product) + half) / (c < 0 ? -static_cast<std::int64_t>(c) : c);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

void TFont::SetName(const std::string& name) {
    if (name == m_name)
        return;
    m_name = name;
    Changed();
}

void TFont::SetHeight(int height) {
    if (height == m_height)
        return;
    m_height = height;
    Changed();
}

int TFont::GetSize() const {
    return -MulDiv(m_height, 72, kPixelsPerInch);
}

void TFont::SetSize(int points) {
    SetHeight(-MulDiv(points, kPixelsPerInch, 72));
}

void TFont::SetStyle(TFontStyles style) {
    if (style == m_style)
        return;
    m_style = style;
    Changed();
}

void TFont::SetColor(TColor color) {
    if (color == m_color)
        return;
    m_color = color;
    Changed();
}

void TFont::SetCharset(int charset) {
    if (charset == m_charset)
        return;
    m_charset = charset;
    Changed();
}

void TFont::SetPitch(TFontPitch pitch) {
    if (pitch == m_pitch)
        return;
    m_pitch = pitch;
    Changed();
}

void TFont::SetQuality(TFontQuality quality) {
    if (quality == m_quality)
        return;
    m_quality = quality;
    Changed();
}

bool TFont::SameFace(const TFont& other) const {
    return m_name == other.m_name && m_height == other.m_height && m_style == other.m_style &&
           m_charset == other.m_charset && m_pitch == other.m_pitch && m_quality == other.m_quality;
}

void TFont::Assign(const TPersistent* source) {
    const auto* other = dynamic_cast<const TFont*>(source);
    if (other == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    if (other == this || (SameFace(*other) && m_color == other->m_color))
        return;
    m_name = other->m_name;
    m_height = other->m_height;
    m_style = other->m_style;
    m_color = other->m_color;
    m_charset = other->m_charset;
    m_pitch = other->m_pitch;
    m_quality = other->m_quality;
    Changed();
}

void TFont::Changed() {
    Fire(m_onChange, this);
}

} // namespace vcl
