// The glow-text styles of the skinned buttons: their values and change reports, the
// styles a button set makes from Raised on first use, the radio button's checked set, and
// the effect painter that draws a caption in a style.

#include "ControlTesting.h"
#include "gui/controls/GsButtonOuterGlowTextEffect.h"
#include "gui/controls/GsRadioButtonOuterGlowTextEffect.h"
#include "gui/controls/GsTextRadiationEffect.h"
#include "support/Pixels.h"
#include "vcl/core/Exceptions.h"

#include <gtest/gtest.h>

#include <vector>

using controltest::Rgb;
using gs::GsButtonOuterGlowTextEffect;
using gs::GsButtonState;
using gs::GsRadioButtonOuterGlowTextEffect;
using gs::GsTextRadiationEffect;
using namespace testpixels;

namespace {

struct Reports {
    std::vector<vcl::TObject*> senders;
    void Changed(vcl::TObject* sender) { senders.push_back(sender); }
    vcl::TNotifyEvent Handler() { return vcl::TNotifyEvent(this, &Reports::Changed); }
    int Count() const { return static_cast<int>(senders.size()); }
};

// Every value of a style, for comparing two of them.
struct StyleValues {
    int opacity, radius, spread, radiationX, radiationY, offsetX, offsetY;
    vcl::TColor color, fontColor;
    std::string fontName;
    int fontHeight;

    static StyleValues Of(const GsTextRadiationEffect* s) {
        return {s->GetOpacity(),          static_cast<int>(s->GetRadius()),
                s->GetSpread(),           s->GetRadiationX(),
                s->GetRadiationY(),       s->GetOffsetX(),
                s->GetOffsetY(),          s->GetColor(),
                s->GetFont()->GetColor(), s->GetFont()->GetName(),
                s->GetFont()->GetHeight()};
    }
    bool operator==(const StyleValues& o) const {
        return opacity == o.opacity && radius == o.radius && spread == o.spread &&
               radiationX == o.radiationX && radiationY == o.radiationY && offsetX == o.offsetX &&
               offsetY == o.offsetY && color == o.color && fontColor == o.fontColor &&
               fontName == o.fontName && fontHeight == o.fontHeight;
    }
};

std::ostream& operator<<(std::ostream& out, const StyleValues& v) {
    return out << "opacity " << v.opacity << " radius " << v.radius << " spread " << v.spread
               << " radiation " << v.radiationX << "," << v.radiationY << " offset " << v.offsetX
               << "," << v.offsetY << " glow " << std::hex << v.color << " font " << v.fontName
               << " " << std::dec << v.fontHeight << " " << std::hex << v.fontColor << std::dec;
}

// A style whose every value differs from a new one's.
void MakeDistinct(GsTextRadiationEffect* s) {
    s->SetOpacity(160);
    s->SetRadius(5);
    s->SetSpread(77);
    s->SetColor(Rgb(75, 203, 254));
    s->SetRadiationX(2);
    s->SetRadiationY(-1);
    s->SetOffsetX(3);
    s->SetOffsetY(4);
    s->GetFont()->SetName("Arial");
    s->GetFont()->SetHeight(-13);
    s->GetFont()->SetColor(Rgb(204, 204, 204));
}

} // namespace

TEST(TextRadiationEffect, ConstructionValues) {
    GsTextRadiationEffect style;
    vcl::TFont defaultFont;
    EXPECT_EQ(style.GetOpacity(), 255);
    EXPECT_EQ(style.GetRadius(), 0u);
    EXPECT_EQ(style.GetSpread(), 0);
    EXPECT_EQ(style.GetColor(), 0xBFFFFFu);
    EXPECT_EQ(style.GetRadiationX(), 0);
    EXPECT_EQ(style.GetRadiationY(), 0);
    EXPECT_EQ(style.GetOffsetX(), 0);
    EXPECT_EQ(style.GetOffsetY(), 0);
    EXPECT_EQ(style.GetFont()->GetName(), defaultFont.GetName());
    EXPECT_EQ(style.GetFont()->GetColor(), defaultFont.GetColor());
    EXPECT_EQ(style.GetEffectPainter()->GetEffect(), &style);
}

TEST(TextRadiationEffect, ReportsEveryChangeOnceAndNothingForTheSameValue) {
    Reports reports;
    GsTextRadiationEffect style(reports.Handler());
    MakeDistinct(&style);
    EXPECT_EQ(reports.Count(), 11) << "eight values and three font values";
    EXPECT_EQ(reports.senders.front(), &style);

    reports.senders.clear();
    MakeDistinct(&style);
    EXPECT_EQ(reports.Count(), 0) << "the values it already has";

    // A font is reported once even when it is a copy of equal values; its own font is not
    // copied at all.
    vcl::TFont same;
    same.Assign(style.GetFont());
    style.SetFont(&same);
    EXPECT_EQ(reports.Count(), 1);
    same.SetColor(vcl::clRed);
    same.SetHeight(-20);
    style.SetFont(&same);
    EXPECT_EQ(reports.Count(), 2) << "two values differ, one report";
    EXPECT_EQ(style.GetFont()->GetHeight(), -20);
    style.SetFont(style.GetFont());
    EXPECT_EQ(reports.Count(), 2);
}

TEST(TextRadiationEffect, CopiesEveryValueWithOneReport) {
    GsTextRadiationEffect source;
    MakeDistinct(&source);
    Reports reports;
    GsTextRadiationEffect target(reports.Handler());
    target.Assign(&source);
    EXPECT_EQ(StyleValues::Of(&target), StyleValues::Of(&source));
    ASSERT_EQ(reports.Count(), 1);
    EXPECT_EQ(reports.senders[0], &target);

    vcl::TFont font;
    EXPECT_THROW(font.Assign(&source), vcl::EInvalidCast);
    GsButtonOuterGlowTextEffect set;
    EXPECT_THROW(set.Assign(&source), vcl::EInvalidCast);
    EXPECT_THROW(target.Assign(&font), vcl::EConvertError);
}

TEST(ButtonTextEffect, StylesAreMadeFromRaisedOnFirstUse) {
    GsButtonOuterGlowTextEffect set;
    GsTextRadiationEffect* raised = set.GetRaised();
    raised->GetFont()->SetColor(Rgb(204, 204, 204));
    raised->GetFont()->SetName("Arial");
    raised->SetRadius(5);
    raised->SetOpacity(160);
    for (int i = 1; i < gs::kButtonStateCount; ++i)
        EXPECT_FALSE(set.HasStyle(static_cast<GsButtonState>(i))) << i;

    // Sunken: Raised's font, offset (2, 2), everything else as a new style has it.
    StyleValues sunken = StyleValues::Of(set.GetSunken());
    GsTextRadiationEffect fresh;
    fresh.SetFont(raised->GetFont());
    fresh.SetOffsetX(2);
    fresh.SetOffsetY(2);
    EXPECT_EQ(sunken, StyleValues::Of(&fresh));
    EXPECT_EQ(set.GetSunken()->GetRadius(), 0u);

    // Hovered, Focused, Active: copies of Raised. Disabled: a copy with clGrayText.
    EXPECT_EQ(StyleValues::Of(set.GetHovered()), StyleValues::Of(raised));
    EXPECT_EQ(StyleValues::Of(set.GetFocused()), StyleValues::Of(raised));
    EXPECT_EQ(StyleValues::Of(set.GetActive()), StyleValues::Of(raised));
    GsTextRadiationEffect grey;
    grey.Assign(raised);
    grey.GetFont()->SetColor(vcl::clGrayText);
    EXPECT_EQ(StyleValues::Of(set.GetDisabled()), StyleValues::Of(&grey));

    // Made once: later values of Raised stay with Raised.
    raised->SetRadius(9);
    EXPECT_EQ(set.GetHovered()->GetRadius(), 5u);
    EXPECT_EQ(set.GetHovered(), set.GetHovered());
}

TEST(ButtonTextEffect, EachStateDrawsInItsStyleAndStrangeStatesInRaised) {
    GsButtonOuterGlowTextEffect set;
    struct Case {
        int state;
        GsTextRadiationEffect* style;
    } const cases[] = {
        {0, set.GetRaised()},   {1, set.GetSunken()},  {2, set.GetHovered()},
        {3, set.GetDisabled()}, {4, set.GetFocused()}, {5, set.GetActive()},
        {6, set.GetRaised()},   {7, set.GetRaised()},  {-1, set.GetRaised()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(set.GetStatePainter(false, c.state), c.style->GetEffectPainter()) << c.state;
        EXPECT_EQ(set.GetStatePainter(true, c.state), c.style->GetEffectPainter()) << c.state;
    }
    GsButtonOuterGlowTextEffect lazy;
    lazy.GetStatePainter(false, 4);
    EXPECT_TRUE(lazy.HasStyle(GsButtonState::Focused));
    EXPECT_FALSE(lazy.HasStyle(GsButtonState::Active));
}

TEST(ButtonTextEffect, ChangesOfAnyStyleAreTheSetsAndSettersCopy) {
    Reports reports;
    GsButtonOuterGlowTextEffect set(reports.Handler());
    set.GetRaised()->SetRadius(3);
    set.GetActive()->SetRadius(4); // made (one report for its copy of Raised), then set
    EXPECT_EQ(reports.Count(), 3);
    for (vcl::TObject* sender : reports.senders)
        EXPECT_EQ(sender, &set);

    GsTextRadiationEffect loose;
    MakeDistinct(&loose);
    GsTextRadiationEffect* held = set.GetHovered();
    set.SetHovered(&loose);
    EXPECT_EQ(set.GetHovered(), held) << "copied into the set's own style";
    EXPECT_EQ(StyleValues::Of(held), StyleValues::Of(&loose));

    GsButtonOuterGlowTextEffect copy;
    copy.Assign(&set);
    for (int i = 0; i < gs::kButtonStateCount; ++i) {
        const auto state = static_cast<GsButtonState>(i);
        EXPECT_EQ(StyleValues::Of(copy.Style(state)), StyleValues::Of(set.Style(state))) << i;
    }
    GsRadioButtonOuterGlowTextEffect radio;
    EXPECT_THROW(radio.Assign(&set), vcl::EInvalidCast);
    EXPECT_THROW(set.Assign(&radio), vcl::EInvalidCast);
}

TEST(RadioTextEffect, TheCheckedSetIsACopyOfUncheckedMadeOnFirstUse) {
    Reports reports;
    GsRadioButtonOuterGlowTextEffect set(reports.Handler());
    set.GetUnchecked()->GetRaised()->GetFont()->SetColor(Rgb(204, 204, 204));
    set.GetUnchecked()->GetHovered()->SetRadius(5);
    EXPECT_FALSE(set.HasChecked());
    EXPECT_EQ(set.GetStatePainter(false, 2), set.GetUnchecked()->GetHovered()->GetEffectPainter());
    EXPECT_FALSE(set.HasChecked());

    gs::GsOuterGlowTextEffectPainter* painter = set.GetStatePainter(true, 2);
    ASSERT_TRUE(set.HasChecked());
    EXPECT_EQ(painter, set.GetChecked()->GetHovered()->GetEffectPainter());
    EXPECT_EQ(set.GetChecked()->GetHovered()->GetRadius(), 5u);
    EXPECT_EQ(set.GetChecked()->GetRaised()->GetFont()->GetColor(), Rgb(204, 204, 204));

    reports.senders.clear();
    set.GetChecked()->GetSunken()->SetOffsetX(7);
    ASSERT_FALSE(reports.senders.empty());
    EXPECT_EQ(reports.senders.back(), &set);

    GsRadioButtonOuterGlowTextEffect copy;
    copy.Assign(&set);
    EXPECT_EQ(copy.GetChecked()->GetSunken()->GetOffsetX(), 7);
    EXPECT_EQ(copy.GetUnchecked()->GetHovered()->GetRadius(), 5u);
    GsButtonOuterGlowTextEffect button;
    EXPECT_THROW(button.Assign(&set), vcl::EInvalidCast);
}

TEST(EffectPainter, DrawsInTheStylesFontAndMovesBitmapTextByTheOffset) {
    GsTextRadiationEffect style;
    style.GetFont()->SetName("Arial");
    style.GetFont()->SetHeight(-14);
    style.GetFont()->SetColor(Rgb(50, 152, 217));
    style.SetRadius(2);
    style.SetColor(Rgb(75, 203, 254));
    style.SetOffsetX(3);
    style.SetOffsetY(2);
    const vcl::TRect rect = vcl::Rect(0, 0, 60, 24);
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

    vcl::TBitmap drawn;
    Filled24(drawn, 60, 24, {30, 20, 10});
    vcl::GetBitmapCanvas(&drawn)->GetFont()->SetName("Courier New");
    style.GetEffectPainter()->PaintText(&drawn, "Ok", rect, format, false);
    EXPECT_EQ(vcl::GetBitmapCanvas(&drawn)->GetFont()->GetName(), "Arial")
        << "the target keeps the font";

    // The style's glow painter drawing into the moved rectangle gives the same pixels.
    vcl::TBitmap expected;
    Filled24(expected, 60, 24, {30, 20, 10});
    vcl::GetBitmapCanvas(&expected)->SetFont(style.GetFont());
    style.GetGlowPainter()->PaintText(&expected, "Ok", vcl::Rect(3, 2, 63, 26), format, false);
    int differing = 0;
    bool anyText = false;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 60; ++x) {
            differing += At24(drawn, x, y) != At24(expected, x, y) ? 1 : 0;
            anyText = anyText || At24(drawn, x, y) != Bgr{30, 20, 10};
        }
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(anyText);

    // Measuring uses the style's font and the glow's margins.
    vcl::TBitmap canvasOwner;
    Filled24(canvasOwner, 1, 1, {0, 0, 0});
    vcl::TRect measured = vcl::Rect(0, 0, 0, 0);
    style.GetEffectPainter()->CalcTextRect(vcl::GetBitmapCanvas(&canvasOwner), "Ok", measured,
                                           format);
    vcl::TRect plain = vcl::Rect(0, 0, 0, 0);
    gs::GetPlainTextPainter()->CalcTextRect(vcl::GetBitmapCanvas(&canvasOwner), "Ok", plain,
                                            format);
    EXPECT_EQ(measured.Width(), plain.Width() + 4);
    EXPECT_EQ(measured.Height(), plain.Height() + 4);
}
