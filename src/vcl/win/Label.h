#pragma once
// TCustomLabel and TLabel: a window-less caption.
//
// All text goes through DoDrawText: Paint calls it without DT_CALCRECT to draw (and, for
// a vertical layout other than the top, first with DT_CALCRECT to measure), and
// AdjustBounds calls it with DT_CALCRECT to size an AutoSize label to its text. The flags
// carry the label's Alignment (DT_LEFT, DT_RIGHT, DT_CENTER), WordWrap (DT_WORDBREAK) and
// DT_EXPANDTABS; a descendant that draws text its own way overrides DoDrawText and keeps
// both uses. An AutoSize label keeps its right edge when right-aligned, its left edge
// otherwise. A transparent label paints nothing but its text; an opaque one fills its
// rectangle with Color first.

#include "vcl/win/GraphicControl.h"

#include <string>

namespace vcl {

enum TTextLayout { tlTop, tlCenter, tlBottom };

class TCustomLabel : public TGraphicControl {
public:
    explicit TCustomLabel(TComponent* owner);
    ~TCustomLabel() override;

    const char* ClassName() const override { return "TCustomLabel"; }

    // Text that screen readers read, named by its caption.
    AccessibleInfo DescribeAccessible() const override {
        AccessibleInfo info = TGraphicControl::DescribeAccessible();
        info.role = AccessibleRole::StaticText;
        return info;
    }

    TAlignment GetAlignment() const { return m_alignment; }
    void SetAlignment(TAlignment alignment);
    TTextLayout GetLayout() const { return m_layout; }
    void SetLayout(TTextLayout layout);
    bool GetWordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool wordWrap);
    bool GetTransparent() const { return !GetControlStyle().Contains(csOpaque); }
    void SetTransparent(bool transparent);
    // On by default: "&x" underlines x and "&&" shows one ampersand.
    bool GetShowAccelChar() const { return m_showAccelChar; }
    void SetShowAccelChar(bool show);

    void SetAutoSize(bool autoSize) override;

    // Sizes an AutoSize label to its text (nothing for a label without AutoSize or one
    // being read).
    virtual void AdjustBounds();

protected:
    virtual std::string GetLabelText() { return GetCaption(); }
    virtual void DoDrawText(TRect& rect, UINT flags);
    void Paint() override;
    void TextChanged() override;
    void FontChanged(TObject* sender) override;
    void Loaded() override;

    // DT_EXPANDTABS with the alignment's and the word wrap's flags.
    UINT DrawTextFlags() const;

private:
    TAlignment m_alignment = taLeftJustify;
    TTextLayout m_layout = tlTop;
    bool m_wordWrap = false;
    bool m_showAccelChar = true;
};

class TLabel : public TCustomLabel {
public:
    explicit TLabel(TComponent* owner) : TCustomLabel(owner) {}
    const char* ClassName() const override { return "TLabel"; }
};

} // namespace vcl
