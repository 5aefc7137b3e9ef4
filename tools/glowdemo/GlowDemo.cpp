// kvelta-glowdemo: one borderless window at the top-left corner of the screen showing the
// glowing text and alpha pictures of the skinned interface, for looking at them:
//   - a large glowing label, and the two phase-mode captions as the main window draws them,
//     each in its selected and its unselected colours;
//   - a caption drawn with a glow onto a button-like bitmap;
//   - alpha images of soft round pictures over a striped background, the last one with
//     AlphaBlend at AlphaValue 128.
// Any key or a click closes it.

#include "gui/Painter/TextPainter.h"
#include "gui/controls/GsImage.h"
#include "gui/controls/GsLabel.h"
#include "vcl/win/Application.h"
#include "vcl/win/Form.h"
#include "vcl/win/Image.h"
#include "vcl/win/Label.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using vcl::TBitmap;
using vcl::TColor;

constexpr TColor Rgb(int r, int g, int b) {
    return (vcl::RGB)(r, g, b);
}

// The phase-mode captions' colours: font and glow, selected and not.
constexpr TColor kSelectedFont = Rgb(119, 255, 255);
constexpr TColor kSelectedGlow = Rgb(39, 96, 185);
constexpr TColor kOtherFont = Rgb(51, 92, 92);
constexpr TColor kOtherGlow = Rgb(38, 61, 61);

constexpr int kWidth = 640;
constexpr int kHeight = 260;

void Put(TBitmap& b, int x, int y, int red, int green, int blue, int alpha) {
    unsigned char* p = b.ScanLine(y) + b.BytesPerPixel() * x;
    p[0] = static_cast<unsigned char>(blue);
    p[1] = static_cast<unsigned char>(green);
    p[2] = static_cast<unsigned char>(red);
    if (b.BytesPerPixel() == 4)
        p[3] = static_cast<unsigned char>(alpha);
}

int Mix(int from, int to, double t) {
    return static_cast<int>(from + (to - from) * t + 0.5);
}

// A dark vertical gradient with a few light stripes for the alpha pictures to lie over.
void MakeBackground(TBitmap& b) {
    b.SetPixelFormat(vcl::pf24bit);
    b.SetSize(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        const double t = static_cast<double>(y) / (kHeight - 1);
        for (int x = 0; x < kWidth; ++x) {
            const bool stripe = x >= 400 && ((x - 400) / 12) % 2 == 0 && y >= 140 && y < 224;
            if (stripe)
                Put(b, x, y, 70, 96, 112, 0);
            else
                Put(b, x, y, Mix(24, 8, t), Mix(36, 12, t), Mix(46, 16, t), 0);
        }
    }
}

// A soft round picture: full colour in the middle, alpha falling off to 0 at the rim. A
// ring leaves its middle transparent.
void MakeOrb(TBitmap& b, int size, int red, int green, int blue, bool ring) {
    b.SetPixelFormat(vcl::pf32bit);
    b.SetSize(size, size);
    const double centre = (size - 1) / 2.0;
    const double radius = size / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x - centre, y - centre) / radius;
            const double a = std::clamp(ring ? 1.0 - std::abs(d - 0.7) / 0.3 : 1.0 - d, 0.0, 1.0);
            const int alpha = static_cast<int>(255 * a + 0.5);
            // Whiter towards the middle of a round picture.
            const double white = ring ? 0.0 : a * a * 0.6;
            if (alpha == 0)
                Put(b, x, y, 0, 0, 0, 0);
            else
                Put(b, x, y, Mix(red, 255, white), Mix(green, 255, white), Mix(blue, 255, white),
                    alpha);
        }
    }
}

// A button-like face with a glowing caption drawn onto it.
void MakeFace(TBitmap& b, const char* caption) {
    constexpr int kFaceWidth = 150;
    constexpr int kFaceHeight = 34;
    b.SetPixelFormat(vcl::pf24bit);
    b.SetSize(kFaceWidth, kFaceHeight);
    for (int y = 0; y < kFaceHeight; ++y) {
        const double t = static_cast<double>(y) / (kFaceHeight - 1);
        for (int x = 0; x < kFaceWidth; ++x) {
            const bool edge = x == 0 || y == 0 || x == kFaceWidth - 1 || y == kFaceHeight - 1;
            if (edge)
                Put(b, x, y, 90, 110, 124, 0);
            else
                Put(b, x, y, Mix(52, 26, t), Mix(62, 32, t), Mix(72, 38, t), 0);
        }
    }
    vcl::TFont* font = vcl::GetBitmapCanvas(&b)->GetFont();
    font->SetName("Arial");
    font->SetHeight(-12);
    font->SetStyle(vcl::TFontStyles{vcl::fsBold});
    font->SetColor(Rgb(75, 203, 254));
    gs::OwnedPainter<gs::TOuterGlowTextPainter> painter(new gs::TOuterGlowTextPainter());
    painter->SetGlowColor(Rgb(75, 203, 254));
    painter->SetOpacity(160);
    painter->SetRadius(5);
    painter->PaintText(&b, caption, vcl::Rect(0, 0, kFaceWidth, kFaceHeight),
                       DT_CENTER | DT_VCENTER | DT_SINGLELINE, false);
}

class TGlowDemoForm : public vcl::TForm {
public:
    explicit TGlowDemoForm(vcl::TComponent* owner) : TForm(owner) {
        SetBorderStyle(vcl::bsNone);
        SetBounds(0, 0, kWidth, kHeight);
        SetColor(Rgb(8, 12, 16));
        // Painted in memory first: the glows read back what lies beneath them, and the
        // window never shows a half-drawn state.
        SetDoubleBuffered(true);
        GetFont()->SetName("MS Sans Serif");
        GetFont()->SetHeight(-11);

        auto* background = new vcl::TImage(this);
        background->SetParent(this);
        background->SetBounds(0, 0, kWidth, kHeight);
        MakeBackground(*background->GetPicture()->GetBitmap());

        auto* title = NewGlowingLabel(20, 12, "K.Velta", kSelectedFont, kSelectedGlow);
        title->GetFont()->SetHeight(-30);
        title->GetRadiation()->SetRadius(5);
        title->GetRadiation()->SetSpread(0);
        title->GetRadiation()->SetOpacity(255);

        // The mode captions as the main window makes them, 245 pixels apart.
        NewModeLabel(20, 74, "Surgent Phase Performance Mode", true);
        NewModeLabel(265, 74, "Power Saving Mode", false);
        NewModeLabel(20, 100, "Surgent Phase Performance Mode", false);
        NewModeLabel(265, 100, "Power Saving Mode", true);
        NewNote(420, 76, "selected / not selected");
        NewNote(420, 102, "not selected / selected");

        auto* face = new vcl::TImage(this);
        face->SetParent(this);
        face->SetBounds(20, 150, 150, 34);
        MakeFace(*face->GetPicture()->GetBitmap(), "Glow on a bitmap");
        NewNote(20, 190, "caption drawn on a bitmap");

        NewOrb(200, 140, Rgb(255, 150, 60), true, false);
        NewOrb(410, 150, Rgb(60, 220, 255), false, false);
        NewOrb(480, 150, Rgb(255, 150, 60), true, false);
        NewOrb(550, 150, Rgb(60, 220, 255), false, true);
        NewNote(200, 210, "alpha picture");
        NewNote(400, 230, "over stripes; the last at AlphaValue 128");
    }

    const char* ClassName() const override { return "TGlowDemoForm"; }

    void Dispatch(vcl::TMessage& message) override {
        if (message.Msg == WM_KEYDOWN || message.Msg == WM_LBUTTONUP) {
            Close();
            return;
        }
        TForm::Dispatch(message);
    }

private:
    gs::GsLabel* NewGlowingLabel(int left, int top, const char* caption, TColor font, TColor glow) {
        auto* label = new gs::GsLabel(this);
        label->SetParent(this);
        label->GetFont()->SetName("Arial");
        label->GetFont()->SetStyle(vcl::TFontStyles{vcl::fsBold});
        label->GetFont()->SetColor(font);
        label->SetTransparent(true);
        label->GetRadiation()->SetColor(glow);
        label->SetLeft(left);
        label->SetTop(top);
        label->SetCaption(caption);
        return label;
    }

    // As the view builder makes them, then coloured as the controller does.
    void NewModeLabel(int left, int top, const char* caption, bool selected) {
        gs::GsLabel* label =
            NewGlowingLabel(left, top, caption, selected ? kSelectedFont : kOtherFont,
                            selected ? kSelectedGlow : kOtherGlow);
        label->GetFont()->SetHeight(-11);
        label->GetRadiation()->SetSpread(255);
        label->GetRadiation()->SetRadius(2);
        label->GetRadiation()->SetX(0);
        label->GetRadiation()->SetY(0);
    }

    void NewNote(int left, int top, const char* text) {
        auto* note = new vcl::TLabel(this);
        note->SetParent(this);
        note->SetTransparent(true);
        note->GetFont()->SetColor(Rgb(140, 150, 160));
        // Fixed room: Wine draws plain text on a window a little wider than it measures it.
        note->SetAutoSize(false);
        note->SetBounds(left, top, 230, 14);
        note->SetCaption(text);
    }

    void NewOrb(int left, int top, TColor color, bool ring, bool halfOpaque) {
        auto* orb = new gs::GsImage(this);
        orb->SetParent(this);
        orb->SetBounds(left, top, 64, 64);
        orb->SetAlphaChannel(true);
        orb->SetAlphaBlend(halfOpaque);
        orb->SetAlphaValue(128);
        MakeOrb(*orb->GetPicture()->GetBitmap(), 64, (vcl::GetRValue)(color),
                (vcl::GetGValue)(color), (vcl::GetBValue)(color), ring);
    }
};

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    vcl::Application->Initialize();
    vcl::Application->SetTitle("K.Velta glow demo");
    TGlowDemoForm* form = nullptr;
    vcl::Application->CreateForm(form);
    vcl::Application->Run();
    vcl::Application->Finalize();
    return 0;
}
