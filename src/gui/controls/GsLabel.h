#pragma once
// GsLabel: a window-less label whose caption glows, drawn through an outer-glow text
// painter; GsRadiation: the label's published glow settings.
//
// The glow takes room: an AutoSize label measures its caption 2 x Radius + X wider and
// 2 x Radius + Y higher than plain text, and on its canvas the caption sits Radius pixels
// in from the left and top. A disabled label draws its caption plainly in clGrayText.

#include "gui/Painter/TextPainter.h"
#include "vcl/core/Persistent.h"
#include "vcl/win/Label.h"

#include <cstdint>
#include <memory>

namespace gs {

class GsLabel;

class GsRadiation : public vcl::TPersistent {
public:
    explicit GsRadiation(GsLabel* label) : m_label(label) {}

    const char* ClassName() const override { return "GsRadiation"; }

    // Every setter stores into the label's painter and calls Changed, unless the value is
    // already there.
    std::uint8_t GetOpacity() const;
    void SetOpacity(std::uint8_t opacity);
    std::uint32_t GetRadius() const;
    void SetRadius(std::uint32_t radius);
    std::uint8_t GetSpread() const;
    void SetSpread(std::uint8_t spread);
    vcl::TColor GetColor() const;
    void SetColor(vcl::TColor color);
    int GetX() const;
    void SetX(int x);
    int GetY() const;
    void SetY(int y);

    // Lets the label fit its size to the new glow and show it (nothing while the label is
    // being read).
    void Changed();

protected:
    // Copies the six settings into another GsRadiation's label; EInvalidCast for an object
    // of another class.
    void AssignTo(vcl::TPersistent* dest) const override;

private:
    TOuterGlowTextPainter* Painter() const;

    GsLabel* m_label;
};

class GsLabel : public vcl::TCustomLabel {
public:
    explicit GsLabel(vcl::TComponent* owner);
    ~GsLabel() override;

    const char* ClassName() const override { return "GsLabel"; }

    GsRadiation* GetRadiation() { return m_radiation.get(); }
    void SetRadiation(const GsRadiation* radiation) { m_radiation->Assign(radiation); }

    // The painter that draws the caption; the label owns it.
    TOuterGlowTextPainter* GetPainter() const { return m_painter.get(); }

protected:
    // Measures (DT_CALCRECT) or paints the caption.
    void DoDrawText(vcl::TRect& rect, UINT flags) override;

private:
    OwnedPainter<TOuterGlowTextPainter> m_painter;
    std::unique_ptr<GsRadiation> m_radiation;
};

} // namespace gs
