// GsLabel on a form: its measurements with the glow margins, its painting (compared with
// the painters drawing the same caption straight onto a bitmap) and its settings object.

#include "gui/controls/GsLabel.h"
#include "ControlTesting.h"
#include "gui/Painter/TextPainter.h"
#include "support/Pixels.h"
#include "vcl/core/Exceptions.h"

#include <gtest/gtest.h>

#include <string>

using namespace controltest;
using namespace testpixels;
using gs::GsLabel;
using gs::GsRadiation;

namespace {

constexpr vcl::TColor kParent = Rgb(20, 30, 40);
constexpr vcl::TColor kSelected = Rgb(119, 255, 255);
constexpr vcl::TColor kSelectedGlow = Rgb(39, 96, 185);

void UseCaptionFont(vcl::TFont* font, vcl::TColor color) {
    font->SetName("Arial");
    font->SetHeight(-11);
    font->SetStyle(vcl::TFontStyles{vcl::fsBold});
    font->SetColor(color);
}

GsLabel* NewLabel(vcl::TForm* form, const std::string& caption) {
    auto* label = new GsLabel(form);
    label->SetParent(form);
    UseCaptionFont(label->GetFont(), kSelected);
    label->SetLeft(6);
    label->SetTop(4);
    label->SetCaption(caption);
    return label;
}

// The caption's plain extent in the caption font.
vcl::TRect PlainExtent(const std::string& text) {
    vcl::TBitmap b;
    Filled24(b, 1, 1, {0, 0, 0});
    UseCaptionFont(vcl::GetBitmapCanvas(&b)->GetFont(), kSelected);
    vcl::TRect r = vcl::Rect(0, 0, 0, 0);
    gs::GetPlainTextPainter()->CalcTextRect(vcl::GetBitmapCanvas(&b), text.c_str(), r,
                                            DT_EXPANDTABS);
    return r;
}

void ExpectSamePixels(const vcl::TBitmap& actual, const vcl::TBitmap& expected,
                      const std::string& what) {
    int differing = 0;
    for (int y = 0; y < actual.GetHeight(); ++y)
        for (int x = 0; x < actual.GetWidth(); ++x)
            if (At24(actual, x, y) != At24(expected, x, y) && ++differing <= 3)
                ADD_FAILURE() << what << ": pixel " << x << "," << y << " differs";
    EXPECT_EQ(differing, 0) << what;
}

} // namespace

TEST(GsLabel, ConstructionValues) {
    TestForm form(kParent);
    GsLabel label(&form);
    const gs::TOuterGlowTextPainter* painter = label.GetPainter();
    EXPECT_EQ(painter->GetRadiationX(), 1);
    EXPECT_EQ(painter->GetRadiationY(), 1);
    EXPECT_EQ(painter->GetRadius(), 3u);
    EXPECT_EQ(painter->GetSpread(), 0);
    EXPECT_EQ(painter->GetOpacity(), 192);
    EXPECT_EQ(painter->GetGlowColor(), vcl::clBlack);
    EXPECT_TRUE(label.GetAutoSize());
    EXPECT_EQ(label.GetColor(), vcl::clWindow);
    GsRadiation* radiation = label.GetRadiation();
    EXPECT_EQ(radiation->GetRadius(), 3u);
    EXPECT_EQ(radiation->GetOpacity(), 192);
    EXPECT_EQ(radiation->GetColor(), vcl::clBlack);
}

TEST(GsLabel, AutoSizeMakesRoomForTheGlow) {
    struct Case {
        const char* name;
        std::uint32_t radius;
        int x, y;
        int growX, growY;
    } cases[] = {
        {"construction values", 3, 1, 1, 7, 7},
        {"mode caption", 2, 0, 0, 4, 4},
        {"wide glow", 5, 2, 0, 12, 10},
    };
    const std::string caption = "Power Saving Mode";
    const vcl::TRect plain = PlainExtent(caption);
    ASSERT_GT(plain.Width(), 40);
    for (const Case& c : cases) {
        TestForm form(kParent);
        GsLabel* label = NewLabel(&form, caption);
        label->GetRadiation()->SetRadius(c.radius);
        label->GetRadiation()->SetX(c.x);
        label->GetRadiation()->SetY(c.y);
        EXPECT_EQ(label->GetBoundsRect(),
                  vcl::Bounds(6, 4, plain.Width() + c.growX, plain.Height() + c.growY))
            << c.name;
    }
}

TEST(GsLabel, PaintsItsCaptionWithTheGlowOrGreyWhenDisabled) {
    const std::string caption = "Surgent Phase Performance Mode";
    const UINT flags = DT_EXPANDTABS | DT_LEFT;
    for (bool enabled : {true, false}) {
        for (bool transparent : {true, false}) {
            TestForm form(kParent);
            GsLabel* label = NewLabel(&form, caption);
            label->GetRadiation()->SetColor(kSelectedGlow);
            label->GetRadiation()->SetRadius(2);
            label->GetRadiation()->SetSpread(255);
            label->SetColor(Rgb(1, 2, 3));
            label->SetTransparent(transparent);
            label->SetEnabled(enabled);
            auto shown = Render(&form);

            // The same caption drawn by the painters onto a bitmap of the parent's colour.
            vcl::TBitmap expected;
            Filled24(expected, shown->GetWidth(), shown->GetHeight(), {40, 30, 20});
            vcl::TCanvas* canvas = vcl::GetBitmapCanvas(&expected);
            UseCaptionFont(canvas->GetFont(), kSelected);
            const vcl::TRect bounds = label->GetBoundsRect();
            if (!transparent) {
                canvas->GetBrush()->SetColor(Rgb(1, 2, 3));
                canvas->FillRect(bounds);
            }
            if (enabled) {
                label->GetPainter()->PaintText(canvas, caption.c_str(), bounds, flags, false);
            } else {
                canvas->GetFont()->SetColor(vcl::clGrayText);
                gs::DrawPlainText(canvas, caption.c_str(), bounds, flags);
            }
            ExpectSamePixels(*shown, expected,
                             std::string(enabled ? "enabled" : "disabled") +
                                 (transparent ? ", transparent" : ", opaque"));
        }
    }
}

TEST(GsLabel, RadiationSettersStoreInThePainterAndRefitTheLabel) {
    TestForm form(kParent);
    GsLabel* label = NewLabel(&form, "Mode");
    GsRadiation* radiation = label->GetRadiation();
    radiation->SetOpacity(160);
    radiation->SetSpread(255);
    radiation->SetColor(kSelectedGlow);
    radiation->SetX(-1);
    radiation->SetY(2);
    const gs::TOuterGlowTextPainter* painter = label->GetPainter();
    EXPECT_EQ(painter->GetOpacity(), 160);
    EXPECT_EQ(painter->GetSpread(), 255);
    EXPECT_EQ(painter->GetGlowColor(), kSelectedGlow);
    EXPECT_EQ(painter->GetRadiationX(), -1);
    EXPECT_EQ(painter->GetRadiationY(), 2);

    const int width = label->GetWidth();
    radiation->SetRadius(5);
    EXPECT_EQ(label->GetWidth(), width + 4) << "two more pixels on each side";
}

TEST(GsLabel, RadiationChangesRepaintOnlyWhenSomethingChanged) {
    TestForm form(kParent);
    GsLabel* label = NewLabel(&form, "Mode");
    GsRadiation* radiation = label->GetRadiation();
    ShowPainted(&form);

    radiation->SetColor(vcl::clBlack);
    radiation->SetOpacity(192);
    radiation->SetRadius(3);
    EXPECT_FALSE(WaitsForRepaint(&form)) << "the values it already had";

    // A new glow colour keeps the size; the label must still show it.
    radiation->SetColor(kSelectedGlow);
    EXPECT_TRUE(WaitsForRepaint(&form));
}

TEST(GsLabel, RadiationIsNotAppliedWhileTheLabelIsRead) {
    TestForm form(kParent);
    GsLabel* label = NewLabel(&form, "Mode");
    const vcl::TRect before = label->GetBoundsRect();
    label->SetComponentStateFlag(vcl::TComponentStateFlag::csReading, true);
    label->GetRadiation()->SetRadius(6);
    EXPECT_EQ(label->GetBoundsRect(), before);
    EXPECT_EQ(label->GetPainter()->GetRadius(), 6u);
    label->SetComponentStateFlag(vcl::TComponentStateFlag::csReading, false);
    label->GetRadiation()->Changed();
    EXPECT_EQ(label->GetWidth(), before.Width() + 6);
}

TEST(GsLabel, RadiationCopiesBetweenLabels) {
    TestForm form(kParent);
    GsLabel* source = NewLabel(&form, "Mode");
    GsLabel* target = NewLabel(&form, "Mode");
    GsRadiation* from = source->GetRadiation();
    from->SetOpacity(100);
    from->SetRadius(4);
    from->SetSpread(77);
    from->SetColor(kSelectedGlow);
    from->SetX(2);
    from->SetY(-3);
    target->SetRadiation(from);
    const gs::TOuterGlowTextPainter* painter = target->GetPainter();
    EXPECT_EQ(painter->GetOpacity(), 100);
    EXPECT_EQ(painter->GetRadius(), 4u);
    EXPECT_EQ(painter->GetSpread(), 77);
    EXPECT_EQ(painter->GetGlowColor(), kSelectedGlow);
    EXPECT_EQ(painter->GetRadiationX(), 2);
    EXPECT_EQ(painter->GetRadiationY(), -3);
    EXPECT_EQ(target->GetBoundsRect().Width(), source->GetBoundsRect().Width()) << "refitted";
    EXPECT_EQ(target->GetBoundsRect().Height(), source->GetBoundsRect().Height()) << "refitted";
}

TEST(GsLabel, RadiationDoesNotCopyToOrFromOtherClasses) {
    TestForm form(kParent);
    GsLabel* label = NewLabel(&form, "Mode");
    vcl::TFont font;
    EXPECT_THROW(font.Assign(label->GetRadiation()), vcl::EInvalidCast);
    EXPECT_THROW(label->GetRadiation()->Assign(&font), vcl::EConvertError);
    EXPECT_THROW(label->GetRadiation()->Assign(nullptr), vcl::EConvertError);
    EXPECT_EQ(label->GetPainter()->GetRadius(), 3u);
}

TEST(GsLabel, CaptionOutsideAsciiDrawsAsItsWideText) {
    // "Größe" and "Режим" as UTF-8 captions, against the same characters given wide.
    const std::pair<std::string, std::wstring> captions[] = {
        {"Gr\xC3\xB6\xC3\x9F"
         "e",
         L"Gr\u00F6\u00DFe"},
        {"\xD0\xA0\xD0\xB5\xD0\xB6\xD0\xB8\xD0\xBC", L"\u0420\u0435\u0436\u0438\u043C"},
    };
    for (const auto& [utf8, wide] : captions) {
        TestForm form(kParent);
        GsLabel* label = NewLabel(&form, utf8);
        label->GetRadiation()->SetColor(kSelectedGlow);
        label->SetTransparent(true);
        auto shown = Render(&form);

        vcl::TBitmap expected;
        Filled24(expected, shown->GetWidth(), shown->GetHeight(), {40, 30, 20});
        vcl::TCanvas* canvas = vcl::GetBitmapCanvas(&expected);
        UseCaptionFont(canvas->GetFont(), kSelected);
        RECT extent{0, 0, 0, 0};
        DrawTextW(canvas->GetHandle(), wide.c_str(), -1, &extent, DT_CALCRECT | DT_EXPANDTABS);
        // The label fits the wide text's extent and the glow margins.
        const vcl::TRect bounds = label->GetBoundsRect();
        EXPECT_EQ(bounds.Width(), extent.right + 7) << utf8;
        EXPECT_EQ(bounds.Height(), extent.bottom + 7) << utf8;
        label->GetPainter()->PaintText(canvas, wide.c_str(), bounds, DT_EXPANDTABS | DT_LEFT,
                                       false);
        ExpectSamePixels(*shown, expected, utf8);
    }
}
