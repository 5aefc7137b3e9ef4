// Painting with real messages and real pixels: window-less controls over their parent,
// pictures, labels, and the same picture on the screen.

#include "TestControls.h"
#include "WinSupport.h"

#include "vcl/win/Image.h"
#include "vcl/win/Label.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace vcl;
using wintest::At;
using wintest::Box;
using wintest::Rgb;
using wintest::RgbOf;

namespace {

constexpr TColor kFormColor = RGB(200, 0, 0);
constexpr TColor kGreen = RGB(0, 160, 0);
constexpr TColor kBlue = RGB(0, 0, 220);
constexpr TColor kYellow = RGB(250, 240, 0);

struct Probe {
    int x, y;
    TColor expected;
};

void ExpectPixels(const TBitmap& b, const std::vector<Probe>& probes, const char* what) {
    for (const Probe& p : probes)
        EXPECT_EQ(At(b, p.x, p.y), RgbOf(p.expected)) << what << " at " << p.x << "," << p.y;
}

// A form with two overlapping boxes (blue over green) and a yellow picture.
struct Scene {
    std::unique_ptr<TForm> form{wintest::NewForm(300, 300, 200, 150, kFormColor)};
    Box* green = new Box(form.get(), form.get(), Bounds(10, 10, 50, 40), kGreen);
    Box* blue = new Box(form.get(), form.get(), Bounds(40, 30, 50, 40), kBlue);
    TImage* image = new TImage(form.get());

    Scene() {
        TBitmap* picture = image->GetPicture()->GetBitmap();
        picture->SetPixelFormat(pf24bit);
        picture->SetSize(20, 20);
        vcl::GetBitmapCanvas(picture)->GetBrush()->SetColor(kYellow);
        vcl::GetBitmapCanvas(picture)->FillRect(Rect(0, 0, 20, 20));
        image->SetAutoSize(true);
        image->SetBounds(120, 10, 0, 0);
        image->SetParent(form.get());
    }

    std::vector<Probe> Probes(TColor overlap) const {
        return {{5, 5, kFormColor}, {15, 15, kGreen},     {45, 35, overlap},
                {85, 65, kBlue},    {92, 72, kFormColor}, {8, 60, kFormColor},
                {125, 15, kYellow}, {139, 29, kYellow},   {141, 31, kFormColor}};
    }
};

} // namespace

TEST(Paint, WindowlessControlsPaintInZOrderClippedToTheirBounds) {
    Scene scene;
    EXPECT_EQ(scene.image->GetWidth(), 20);
    auto rendered = wintest::Render(scene.form.get());
    ExpectPixels(*rendered, scene.Probes(kBlue), "blue on top");

    scene.green->BringToFront();
    rendered = wintest::Render(scene.form.get());
    ExpectPixels(*rendered, scene.Probes(kGreen), "green brought to front");

    scene.green->SetVisible(false);
    rendered = wintest::Render(scene.form.get());
    EXPECT_EQ(At(*rendered, 15, 15), RgbOf(kFormColor));
    EXPECT_EQ(At(*rendered, 45, 35), RgbOf(kBlue));
}

TEST(Paint, TheWindowOnTheScreenShowsTheSamePixels) {
    Scene scene;
    scene.form->Show();
    UpdateWindow(scene.form->GetHandle());
    wintest::PumpFor(50);
    const auto screen = wintest::CaptureScreen(300, 300, 200, 150);
    ExpectPixels(*screen, scene.Probes(kBlue), "screen");
    EXPECT_GE(scene.green->paints, 1);
}

TEST(Paint, AHiddenWindowCollectsNoUpdatesAndIsPaintedWholeWhenShown) {
    Scene scene;
    HWND window = scene.form->GetHandle();
    auto* panel =
        new wintest::Panel(scene.form.get(), scene.form.get(), Bounds(150, 100, 20, 20), kGreen);
    ValidateRect(window, nullptr);
    ValidateRect(panel->GetHandle(), nullptr);
    // Changes while nothing is on the screen ask for no painting...
    scene.blue->SetLeft(45);
    scene.green->Invalidate();
    panel->Invalidate();
    EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));
    EXPECT_FALSE(GetUpdateRect(panel->GetHandle(), nullptr, FALSE));
    // ...and showing the window paints all of it as it now is.
    scene.form->Show();
    UpdateWindow(window);
    wintest::PumpFor(50);
    const auto screen = wintest::CaptureScreen(300, 300, 200, 150);
    EXPECT_EQ(At(*screen, 15, 15), RgbOf(kGreen));
    EXPECT_EQ(At(*screen, 42, 35), RgbOf(kGreen)) << "where the blue box was";
    EXPECT_EQ(At(*screen, 85, 65), RgbOf(kBlue));
    EXPECT_EQ(At(*screen, 160, 110), RgbOf(kGreen));
    // Shown, a change asks for painting again.
    ValidateRect(window, nullptr);
    scene.green->Invalidate();
    EXPECT_TRUE(GetUpdateRect(window, nullptr, FALSE));

    // Hidden again (to the notification area), changed, shown: what shows is the change.
    scene.form->Hide();
    scene.blue->SetLeft(100);
    scene.green->SetVisible(false);
    scene.form->Show();
    UpdateWindow(window);
    wintest::PumpFor(50);
    const auto again = wintest::CaptureScreen(300, 300, 200, 150);
    EXPECT_EQ(At(*again, 15, 15), RgbOf(kFormColor)) << "the green box was hidden";
    EXPECT_EQ(At(*again, 85, 65), RgbOf(kFormColor)) << "the blue box moved away";
    EXPECT_EQ(At(*again, 120, 45), RgbOf(kBlue));
}

TEST(Paint, DoubleBufferedAndOpaqueFormsShowTheSamePixels) {
    for (bool opaque : {false, true}) {
        Scene scene;
        scene.form->SetDoubleBuffered(true);
        if (opaque)
            scene.form->SetControlStyle(scene.form->GetControlStyle().With(csOpaque));
        scene.form->Show();
        UpdateWindow(scene.form->GetHandle());
        scene.blue->Repaint();
        wintest::PumpFor(50);
        const auto screen = wintest::CaptureScreen(300, 300, 200, 150);
        ExpectPixels(*screen, scene.Probes(kBlue), opaque ? "opaque" : "double buffered");
    }
}

TEST(Paint, AWindowedChildCoversWhatItsParentPaintsAndRendersWithIt) {
    std::unique_ptr<TForm> form(wintest::NewForm());
    new Box(form.get(), form.get(), Bounds(0, 0, 100, 100), kGreen);
    new wintest::Panel(form.get(), form.get(), Bounds(50, 50, 40, 30), kBlue);
    const auto rendered = wintest::Render(form.get());
    EXPECT_EQ(At(*rendered, 10, 10), RgbOf(kGreen));
    EXPECT_EQ(At(*rendered, 60, 60), RgbOf(kBlue));
    EXPECT_EQ(At(*rendered, 150, 120), RgbOf(kFormColor));

    form->Show();
    UpdateWindow(form->GetHandle());
    wintest::PumpFor(50);
    const auto screen = wintest::CaptureScreen(300, 300, 200, 150);
    EXPECT_EQ(At(*screen, 10, 10), RgbOf(kGreen));
    EXPECT_EQ(At(*screen, 60, 60), RgbOf(kBlue));
}

TEST(Paint, ATransparentPictureLetsTheParentShowThrough) {
    std::unique_ptr<TForm> form(wintest::NewForm());
    auto* image = new TImage(form.get());
    TBitmap* picture = image->GetPicture()->GetBitmap();
    picture->SetPixelFormat(pf24bit);
    picture->SetSize(10, 10);
    vcl::GetBitmapCanvas(picture)->GetBrush()->SetColor(RGB(255, 0, 255));
    vcl::GetBitmapCanvas(picture)->FillRect(Rect(0, 0, 10, 10));
    vcl::GetBitmapCanvas(picture)->GetBrush()->SetColor(kBlue);
    vcl::GetBitmapCanvas(picture)->FillRect(Rect(0, 0, 5, 5));
    picture->SetTransparent(true); // the bottom-left colour, magenta, is left out
    image->SetBounds(10, 10, 10, 10);
    image->SetParent(form.get());
    EXPECT_FALSE(image->GetControlStyle().Contains(csOpaque));
    const auto rendered = wintest::Render(form.get());
    EXPECT_EQ(At(*rendered, 12, 12), RgbOf(kBlue));
    EXPECT_EQ(At(*rendered, 17, 12), RgbOf(kFormColor));
}

namespace {

struct GreenPainter {
    TForm* form = nullptr;
    void OnPaint(TObject*) {
        form->GetCanvas()->GetBrush()->SetColor(kGreen);
        form->GetCanvas()->FillRect(form->GetClientRect());
    }
};

} // namespace

// An image that covers its rectangle lets its parent skip painting beneath it; grown past
// its picture (or shrunk back under it) it must say so again.
TEST(Paint, AnImageLargerThanItsPictureShowsItsParentsPaintingAroundIt) {
    std::unique_ptr<TForm> form(wintest::NewForm(300, 300, 200, 150, kFormColor));
    GreenPainter painter{form.get()};
    form->SetOnPaint(TNotifyEvent(&painter, &GreenPainter::OnPaint));
    auto* image = new TImage(form.get());
    TBitmap* picture = image->GetPicture()->GetBitmap();
    picture->SetPixelFormat(pf24bit);
    picture->SetSize(20, 20);
    vcl::GetBitmapCanvas(picture)->GetBrush()->SetColor(kBlue);
    vcl::GetBitmapCanvas(picture)->FillRect(Rect(0, 0, 20, 20));
    image->SetBounds(10, 10, 20, 20);
    image->SetParent(form.get());
    EXPECT_TRUE(image->GetControlStyle().Contains(csOpaque));

    image->SetBounds(10, 10, 60, 60);
    EXPECT_FALSE(image->GetControlStyle().Contains(csOpaque));
    auto rendered = wintest::Render(form.get());
    ExpectPixels(*rendered,
                 {{15, 15, kBlue}, {50, 50, kGreen}, {25, 60, kGreen}, {100, 100, kGreen}},
                 "enlarged");

    // On the screen too.
    form->Show();
    UpdateWindow(form->GetHandle());
    wintest::PumpFor(50);
    const auto screen = wintest::CaptureScreen(300, 300, 200, 150);
    ExpectPixels(*screen, {{15, 15, kBlue}, {50, 50, kGreen}}, "enlarged on the screen");

    image->SetBounds(10, 10, 15, 15);
    EXPECT_TRUE(image->GetControlStyle().Contains(csOpaque));
}

TEST(Paint, StretchedAndCentredPictures) {
    std::unique_ptr<TForm> form(wintest::NewForm());
    auto* image = new TImage(form.get());
    TBitmap* picture = image->GetPicture()->GetBitmap();
    picture->SetPixelFormat(pf24bit);
    picture->SetSize(2, 2);
    vcl::GetBitmapCanvas(picture)->GetBrush()->SetColor(kYellow);
    vcl::GetBitmapCanvas(picture)->FillRect(Rect(0, 0, 2, 2));
    image->SetBounds(10, 10, 40, 40);
    image->SetParent(form.get());

    auto rendered = wintest::Render(form.get());
    EXPECT_EQ(At(*rendered, 11, 11), RgbOf(kYellow));
    EXPECT_EQ(At(*rendered, 30, 30), RgbOf(kFormColor)); // unscaled: only 2 x 2

    image->SetCenter(true);
    rendered = wintest::Render(form.get());
    EXPECT_EQ(At(*rendered, 11, 11), RgbOf(kFormColor));
    EXPECT_EQ(At(*rendered, 30, 30), RgbOf(kYellow));

    image->SetStretch(true);
    EXPECT_TRUE(image->GetControlStyle().Contains(csOpaque));
    rendered = wintest::Render(form.get());
    EXPECT_EQ(At(*rendered, 11, 11), RgbOf(kYellow));
    EXPECT_EQ(At(*rendered, 48, 48), RgbOf(kYellow));
}

namespace {

// Remembers how the label machinery called DoDrawText.
class RecordingLabel : public TLabel {
public:
    explicit RecordingLabel(TComponent* owner) : TLabel(owner) {}
    std::vector<UINT> calls;

protected:
    void DoDrawText(TRect& rect, UINT flags) override {
        calls.push_back(flags);
        TLabel::DoDrawText(rect, flags);
    }
};

int CountColour(const TBitmap& b, TColor c, const TRect& r) {
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            n += At(b, x, y) == RgbOf(c) ? 1 : 0;
    return n;
}

} // namespace

TEST(Label, MeasuresWithCalcRectAndPaintsWithoutIt) {
    std::unique_ptr<TForm> form(wintest::NewForm());
    auto* label = new RecordingLabel(form.get());
    label->SetParent(form.get());
    label->SetLeft(10);
    label->SetTop(20);
    label->GetFont()->SetName("Arial");
    label->GetFont()->SetHeight(-12);
    label->SetCaption("Average Temperature");
    ASSERT_FALSE(label->calls.empty());
    EXPECT_NE(label->calls.back() & DT_CALCRECT, 0u);
    EXPECT_GT(label->GetWidth(), 60);
    EXPECT_GT(label->GetHeight(), 8);
    EXPECT_LT(label->GetHeight(), 30);
    EXPECT_EQ(label->GetLeft(), 10);

    label->calls.clear();
    wintest::Render(form.get());
    ASSERT_EQ(label->calls.size(), 1u);
    EXPECT_EQ(label->calls[0] & DT_CALCRECT, 0u);
    EXPECT_EQ(label->calls[0] & (DT_WORDBREAK | DT_CENTER | DT_RIGHT), 0u);

    // Flags follow alignment, word wrap and a centred layout (which measures first).
    label->SetAutoSize(false);
    label->SetAlignment(taCenter);
    label->SetWordWrap(true);
    label->SetLayout(tlCenter);
    label->calls.clear();
    wintest::Render(form.get());
    ASSERT_EQ(label->calls.size(), 2u);
    EXPECT_EQ(label->calls[0] & (DT_CALCRECT | DT_CENTER | DT_WORDBREAK),
              static_cast<UINT>(DT_CALCRECT | DT_CENTER | DT_WORDBREAK));
    EXPECT_EQ(label->calls[1] & (DT_CALCRECT | DT_CENTER | DT_WORDBREAK),
              static_cast<UINT>(DT_CENTER | DT_WORDBREAK));
}

TEST(Label, AutoSizeFollowsCaptionAndFontAndKeepsTheRightEdgeWhenRightAligned) {
    std::unique_ptr<TForm> form(wintest::NewForm());
    auto* label = new TLabel(form.get());
    label->SetParent(form.get());
    label->GetFont()->SetName("Arial");
    label->SetCaption("AVG:");
    const int shortWidth = label->GetWidth();
    label->SetCaption("Average Temperature");
    EXPECT_GT(label->GetWidth(), shortWidth);
    const int normalHeight = label->GetHeight();
    label->GetFont()->SetHeight(-24);
    EXPECT_GT(label->GetHeight(), normalHeight);

    label->SetAlignment(taRightJustify);
    label->SetLeft(100);
    const int right = label->GetLeft() + label->GetWidth();
    label->SetCaption("AVG:");
    EXPECT_EQ(label->GetLeft() + label->GetWidth(), right);
    EXPECT_GT(label->GetLeft(), 100);

    // Without AutoSize the size stays as set.
    label->SetAutoSize(false);
    label->SetBounds(0, 0, 230, 200);
    label->SetCaption("Average Temperature, much longer now");
    EXPECT_EQ(label->GetWidth(), 230);
    EXPECT_EQ(label->GetHeight(), 200);
}

TEST(Label, TransparentLabelsShowTheParentAndOpaqueOnesTheirColour) {
    std::unique_ptr<TForm> form(wintest::NewForm());
    auto* label = new TLabel(form.get());
    label->SetParent(form.get());
    label->SetAutoSize(false);
    label->SetBounds(10, 10, 120, 30);
    label->GetFont()->SetName("Arial");
    label->GetFont()->SetHeight(-16);
    label->GetFont()->SetQuality(fqNonAntialiased);
    label->GetFont()->SetColor(clWhite);
    label->SetColor(kBlue);
    label->SetCaption("Ok");
    const TRect area = Rect(10, 10, 130, 40);

    auto rendered = wintest::Render(form.get());
    EXPECT_GT(CountColour(*rendered, kBlue, area), 2000);
    EXPECT_GT(CountColour(*rendered, clWhite, area), 10);

    label->SetTransparent(true);
    rendered = wintest::Render(form.get());
    EXPECT_EQ(CountColour(*rendered, kBlue, area), 0);
    EXPECT_GT(CountColour(*rendered, kFormColor, area), 2000);
    EXPECT_GT(CountColour(*rendered, clWhite, area), 10);
}
