#include "vcl/win/Brush.h"

namespace vcl {

void TBrush::SetColor(TColor color) {
    // Choosing a colour means filling with it, as a clear brush would draw nothing.
    if (color == m_color && m_style == bsSolid)
        return;
    m_color = color;
    m_style = bsSolid;
    Changed();
}

void TBrush::SetStyle(TBrushStyle style) {
    if (style == m_style)
        return;
    m_style = style;
    Changed();
}

void TBrush::Assign(const TPersistent* source) {
    const auto* other = dynamic_cast<const TBrush*>(source);
    if (other == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    if (other->m_color == m_color && other->m_style == m_style)
        return;
    m_color = other->m_color;
    m_style = other->m_style;
    Changed();
}

} // namespace vcl
