#pragma once
// TFont: the face, height, style, colour and rendering quality of text. A canvas makes
// the platform's font from these values when it draws; the font itself holds no handle,
// so fonts copy freely and settings objects can carry them.
//
// Height is in pixels: negative for the character height (the usual form, -11 for
// "MS Sans Serif" 8 pt), positive for the cell height. Size is in points at 96 pixels
// per inch. OnChange fires after every changed value, never for an unchanged one.

#include "vcl/core/Color.h"
#include "vcl/core/Method.h"
#include "vcl/core/Persistent.h"
#include "vcl/core/Set.h"

#include <string>

namespace vcl {

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;

enum TFontPitch { fpDefault, fpVariable, fpFixed };

// How glyph edges are rendered: the platform's choice, none, grey or ClearType.
enum TFontQuality {
    fqDefault,
    fqDraft,
    fqProof,
    fqNonAntialiased,
    fqAntialiased,
    fqClearType,
    fqClearTypeNatural
};

constexpr int kDefaultCharset = 1;
constexpr int kPixelsPerInch = 96;

class TFont : public TPersistent {
public:
    TFont() = default;
    TFont(const TFont&) = delete;
    TFont& operator=(const TFont&) = delete;

    const char* ClassName() const override { return "TFont"; }

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name);
    int GetHeight() const { return m_height; }
    void SetHeight(int height);
    int GetSize() const;
    void SetSize(int points);
    TFontStyles GetStyle() const { return m_style; }
    void SetStyle(TFontStyles style);
    TColor GetColor() const { return m_color; }
    void SetColor(TColor color);
    int GetCharset() const { return m_charset; }
    void SetCharset(int charset);
    TFontPitch GetPitch() const { return m_pitch; }
    void SetPitch(TFontPitch pitch);
    TFontQuality GetQuality() const { return m_quality; }
    void SetQuality(TFontQuality quality);

    // Copies every value from another TFont and fires OnChange once if anything differed.
    void Assign(const TPersistent* source) override;

    // True when both fonts would draw the same glyphs (everything but the colour equal).
    bool SameFace(const TFont& other) const;

    const TNotifyEvent& GetOnChange() const { return m_onChange; }
    void SetOnChange(const TNotifyEvent& handler) { m_onChange = handler; }

protected:
    virtual void Changed();

private:
    std::string m_name = "MS Sans Serif";
    int m_height = -11;
    TFontStyles m_style;
    TColor m_color = clWindowText;
    int m_charset = kDefaultCharset;
    TFontPitch m_pitch = fpDefault;
    TFontQuality m_quality = fqDefault;
    TNotifyEvent m_onChange;
};

// a * b / c rounded half away from zero, as the platform's MulDiv; 0 for c = 0.
int MulDiv(int a, int b, int c);

} // namespace vcl
