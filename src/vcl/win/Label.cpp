#include "vcl/win/Label.h"

#include "vcl/win/Handles.h"

namespace vcl {

TCustomLabel::TCustomLabel(TComponent* owner) : TGraphicControl(owner) {
    SetControlStyle(GetControlStyle().With(csOpaque).With(csReplicatable));
    StoreBounds(0, 0, 65, 17);
    InitAutoSize(true);
}

TCustomLabel::~TCustomLabel() = default;

UINT TCustomLabel::DrawTextFlags() const {
    UINT flags = DT_EXPANDTABS;
    if (m_wordWrap)
        flags |= DT_WORDBREAK;
    switch (m_alignment) {
    case taRightJustify:
        flags |= DT_RIGHT;
        break;
    case taCenter:
        flags |= DT_CENTER;
        break;
    case taLeftJustify:
        flags |= DT_LEFT;
        break;
    }
    return flags;
}

void TCustomLabel::DoDrawText(TRect& rect, UINT flags) {
    std::string text = GetLabelText();
    // An empty caption still measures one line high.
    if ((flags & DT_CALCRECT) != 0 && (text.empty() || (m_showAccelChar && text == "&")))
        text += ' ';
    if (!m_showAccelChar)
        flags |= DT_NOPREFIX;
    TCanvas* canvas = GetCanvas();
    canvas->SetFont(GetFont());
    RECT r{rect.Left, rect.Top, rect.Right, rect.Bottom};
    const int length = static_cast<int>(text.size());
    if (!GetEnabled()) {
        // Engraved: a light copy one pixel down and right, the shadow colour on top.
        OffsetRect(&r, 1, 1);
        canvas->GetFont()->SetColor(clBtnHighlight);
        DrawTextA(canvas->GetHandle(), text.c_str(), length, &r, flags);
        OffsetRect(&r, -1, -1);
        canvas->GetFont()->SetColor(clBtnShadow);
        DrawTextA(canvas->GetHandle(), text.c_str(), length, &r, flags);
    } else {
        DrawTextA(canvas->GetHandle(), text.c_str(), length, &r, flags);
    }
    rect = Rect(r.left, r.top, r.right, r.bottom);
}

void TCustomLabel::Paint() {
    TCanvas* canvas = GetCanvas();
    const TRect client = GetClientRect();
    if (!GetTransparent()) {
        canvas->GetBrush()->SetColor(GetColor());
        canvas->FillRect(client);
    }
    canvas->GetBrush()->SetStyle(bsClear);
    TRect rect = client;
    const UINT flags = DrawTextFlags();
    if (m_layout != tlTop) {
        TRect measured = rect;
        DoDrawText(measured, flags | DT_CALCRECT);
        const int offset = m_layout == tlBottom ? GetHeight() - measured.Bottom
                                                : (GetHeight() - measured.Bottom) / 2;
        rect.Top += offset;
        rect.Bottom += offset;
    }
    DoDrawText(rect, flags);
}

void TCustomLabel::AdjustBounds() {
    const TComponentState& state = GetComponentState();
    if (!GetAutoSize() || state.Contains(TComponentStateFlag::csReading) ||
        state.Contains(TComponentStateFlag::csLoading))
        return;
    TRect rect = GetClientRect();
    {
        // Measured on a memory DC like the screen: the label need not be on a window yet,
        // and a font chosen into a DC of the display itself costs the display driver a
        // look at its own settings each time (many times per label under Wine).
        const OwnedDC measuring = CreateMemoryDC();
        CanvasHandleScope scope(GetCanvas(), measuring.Get());
        DoDrawText(rect, DrawTextFlags() | DT_CALCRECT);
    }
    int left = GetLeft();
    if (m_alignment == taRightJustify)
        left += GetWidth() - rect.Right;
    SetBounds(left, GetTop(), rect.Right, rect.Bottom);
}

void TCustomLabel::SetAutoSize(bool autoSize) {
    if (autoSize == GetAutoSize())
        return;
    TGraphicControl::SetAutoSize(autoSize);
    AdjustBounds();
}

void TCustomLabel::SetAlignment(TAlignment alignment) {
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout layout) {
    if (layout == m_layout)
        return;
    m_layout = layout;
    Invalidate();
}

void TCustomLabel::SetWordWrap(bool wordWrap) {
    if (wordWrap == m_wordWrap)
        return;
    m_wordWrap = wordWrap;
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::SetTransparent(bool transparent) {
    if (transparent == GetTransparent())
        return;
    const TControlStyle style = GetControlStyle();
    SetControlStyle(transparent ? style.Without(csOpaque) : style.With(csOpaque));
    Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool show) {
    if (show == m_showAccelChar)
        return;
    m_showAccelChar = show;
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::TextChanged() {
    Invalidate();
    AdjustBounds();
}

void TCustomLabel::FontChanged(TObject* sender) {
    TGraphicControl::FontChanged(sender);
    AdjustBounds();
}

void TCustomLabel::Loaded() {
    TGraphicControl::Loaded();
    AdjustBounds();
}

} // namespace vcl
