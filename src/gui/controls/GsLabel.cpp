#include "gui/controls/GsLabel.h"

#include "vcl/core/Exceptions.h"

namespace gs {

namespace {

// The painter of a new label.
constexpr int kRadiationX = 1;
constexpr int kRadiationY = 1;
constexpr std::uint32_t kRadius = 3;
constexpr std::uint8_t kSpread = 0;
constexpr std::uint8_t kOpacity = 192;
constexpr vcl::TColor kGlowColor = vcl::clBlack;

} // namespace

// GsRadiation

TOuterGlowTextPainter* GsRadiation::Painter() const {
    return m_label->GetPainter();
}

std::uint8_t GsRadiation::GetOpacity() const {
    return Painter()->GetOpacity();
}

void GsRadiation::SetOpacity(std::uint8_t opacity) {
    if (opacity == GetOpacity())
        return;
    Painter()->SetOpacity(opacity);
    Changed();
}

std::uint32_t GsRadiation::GetRadius() const {
    return Painter()->GetRadius();
}

void GsRadiation::SetRadius(std::uint32_t radius) {
    if (radius == GetRadius())
        return;
    Painter()->SetRadius(radius);
    Changed();
}

std::uint8_t GsRadiation::GetSpread() const {
    return Painter()->GetSpread();
}

void GsRadiation::SetSpread(std::uint8_t spread) {
    if (spread == GetSpread())
        return;
    Painter()->SetSpread(spread);
    Changed();
}

vcl::TColor GsRadiation::GetColor() const {
    return Painter()->GetGlowColor();
}

void GsRadiation::SetColor(vcl::TColor color) {
    if (color == GetColor())
        return;
    Painter()->SetGlowColor(color);
    Changed();
}

int GsRadiation::GetX() const {
    return Painter()->GetRadiationX();
}

void GsRadiation::SetX(int x) {
    if (x == GetX())
        return;
    Painter()->SetRadiationX(x);
    Changed();
}

int GsRadiation::GetY() const {
    return Painter()->GetRadiationY();
}

void GsRadiation::SetY(int y) {
    if (y == GetY())
        return;
    Painter()->SetRadiationY(y);
    Changed();
}

void GsRadiation::Changed() {
    if (m_label->GetComponentState().Contains(vcl::TComponentStateFlag::csReading))
        return;
    m_label->AdjustBounds();
    // A new glow colour or strength leaves the size as it is; the label must still show it.
    m_label->Invalidate();
}

void GsRadiation::AssignTo(vcl::TPersistent* dest) const {
    auto* other = vcl::CheckedCast<GsRadiation>(dest);
    TOuterGlowTextPainter* target = other->Painter();
    target->SetOpacity(GetOpacity());
    target->SetRadius(GetRadius());
    target->SetSpread(GetSpread());
    target->SetGlowColor(GetColor());
    target->SetRadiationX(GetX());
    target->SetRadiationY(GetY());
    other->Changed();
}

// GsLabel

GsLabel::GsLabel(vcl::TComponent* owner)
    : TCustomLabel(owner), m_painter(new TOuterGlowTextPainter()) {
    m_painter->SetRadiationX(kRadiationX);
    m_painter->SetRadiationY(kRadiationY);
    m_painter->SetRadius(kRadius);
    m_painter->SetSpread(kSpread);
    m_painter->SetOpacity(kOpacity);
    m_painter->SetGlowColor(kGlowColor);
    m_radiation = std::make_unique<GsRadiation>(this);
}

GsLabel::~GsLabel() = default;

void GsLabel::DoDrawText(vcl::TRect& rect, UINT flags) {
    const std::string text = GetLabelText();
    vcl::TCanvas* canvas = GetCanvas();
    canvas->SetFont(GetFont());
    if (!GetShowAccelChar())
        flags |= DT_NOPREFIX;
    if ((flags & DT_CALCRECT) != 0) {
        m_painter->CalcTextRect(canvas, text, rect, flags);
        return;
    }
    if (!GetTransparent()) {
        canvas->GetBrush()->SetColor(GetColor());
        canvas->FillRect(rect);
    }
    if (GetEnabled()) {
        m_painter->PaintText(canvas, canvas->GetFont(), text, rect, flags, TTextMode::Blend);
        return;
    }
    canvas->GetFont()->SetColor(vcl::clGrayText);
    GetPlainTextPainter()->PaintText(canvas, canvas->GetFont(), text, rect, flags,
                                     TTextMode::Blend);
}

} // namespace gs
