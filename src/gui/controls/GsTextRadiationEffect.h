#pragma once
// GsTextRadiationEffect: one glow-text style of a skinned control: a font, the glow's
// settings (kept in an outer-glow text painter of its own) and an offset that moves the
// whole caption when it is drawn on a bitmap. Controls draw with its effect painter
// (GsOuterGlowTextEffectPainter), which hands the style's font to the glow painter.
//
// After construction: Opacity 255, Radius 0, Spread 0, Color 0xBFFFFF (the glow's colour;
// the text's is the font's), RadiationX and RadiationY 0, OffsetX and OffsetY 0, and the
// class library's default font. Every change calls the change handler given at
// construction, once, and an unchanged value calls nothing; the font is the exception
// that SetFont reports even a copy of equal values.

#include "gui/Painter/TextPainter.h"
#include "vcl/core/Font.h"
#include "vcl/core/Method.h"
#include "vcl/core/Persistent.h"

#include <cstdint>
#include <memory>

namespace gs {

class GsOuterGlowTextEffectPainter;

class GsTextRadiationEffect : public vcl::TPersistent {
public:
    explicit GsTextRadiationEffect(const vcl::TNotifyEvent& onChange = {});
    ~GsTextRadiationEffect() override;

    const char* ClassName() const override { return "GsTextRadiationEffect"; }

    std::uint8_t GetOpacity() const { return m_painter->GetOpacity(); }
    void SetOpacity(std::uint8_t opacity);
    std::uint32_t GetRadius() const { return m_painter->GetRadius(); }
    void SetRadius(std::uint32_t radius);
    std::uint8_t GetSpread() const { return m_painter->GetSpread(); }
    void SetSpread(std::uint8_t spread);
    vcl::TColor GetColor() const { return m_painter->GetGlowColor(); }
    void SetColor(vcl::TColor color);
    int GetRadiationX() const { return m_painter->GetRadiationX(); }
    void SetRadiationX(int x);
    int GetRadiationY() const { return m_painter->GetRadiationY(); }
    void SetRadiationY(int y);
    int GetOffsetX() const { return m_offsetX; }
    void SetOffsetX(int x);
    int GetOffsetY() const { return m_offsetY; }
    void SetOffsetY(int y);

    // Changes made to the font in place are reported as well.
    vcl::TFont* GetFont() { return &m_font; }
    const vcl::TFont* GetFont() const { return &m_font; }
    // Copies the font (nothing for the style's own font) and reports the change.
    void SetFont(const vcl::TFont* font);

    // The painter that draws with this style; it belongs to the style.
    GsOuterGlowTextEffectPainter* GetEffectPainter() const { return m_effectPainter.get(); }
    // The glow painter that holds the glow's settings.
    TOuterGlowTextPainter* GetGlowPainter() const { return m_painter.get(); }

protected:
    // Copies every value into another GsTextRadiationEffect, which reports the change
    // once; EInvalidCast for an object of another class.
    void AssignTo(vcl::TPersistent* dest) const override;

private:
    void Changed();
    void FontChanged(vcl::TObject* sender);
    // Copies the font without reporting each of its values.
    void CopyFontQuietly(const vcl::TFont* font);

    int m_offsetX = 0;
    int m_offsetY = 0;
    vcl::TFont m_font;
    OwnedPainter<TOuterGlowTextPainter> m_painter;
    std::unique_ptr<GsOuterGlowTextEffectPainter> m_effectPainter;
    vcl::TNotifyEvent m_onChange;
    bool m_fontQuiet = false;
};

} // namespace gs
