// glow_label_timing: how long one glowing label paint takes, for the record (not a test).
// Paints a phase-mode caption ("Surgent Phase Performance Mode", Arial -11 bold, radius 2,
// full spread) and a label with the construction glow (radius 3, offset 1, 1) through the
// form's painting into a bitmap, many times, and prints the mean time per paint.

#include "ControlTesting.h"
#include "gui/controls/GsLabel.h"

#include <windows.h>

#include <cstdio>

namespace {

double MicrosecondsPerPaint(vcl::TForm* form, int paints) {
    auto target = controltest::Render(form); // warms the caches and sizes the bitmap
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    for (int i = 0; i < paints; ++i)
        form->PaintTo(vcl::GetBitmapCanvas(target.get())->GetHandle(), 0, 0);
    QueryPerformanceCounter(&end);
    return 1e6 * static_cast<double>(end.QuadPart - start.QuadPart) /
           static_cast<double>(frequency.QuadPart) / paints;
}

} // namespace

int main() {
    constexpr int kPaints = 500;
    struct Setup {
        const char* name;
        std::uint32_t radius;
        std::uint8_t spread;
        int offset;
    } setups[] = {
        {"mode caption (radius 2, spread 255)", 2, 255, 0},
        {"construction glow (radius 3, offset 1, 1)", 3, 0, 1},
    };
    for (const Setup& s : setups) {
        controltest::TestForm form(controltest::Rgb(16, 24, 32));
        auto* label = new gs::GsLabel(&form);
        label->SetParent(&form);
        label->GetFont()->SetName("Arial");
        label->GetFont()->SetHeight(-11);
        label->GetFont()->SetStyle(vcl::TFontStyles{vcl::fsBold});
        label->GetFont()->SetColor(controltest::Rgb(119, 255, 255));
        label->SetTransparent(true);
        label->GetRadiation()->SetColor(controltest::Rgb(39, 96, 185));
        label->GetRadiation()->SetRadius(s.radius);
        label->GetRadiation()->SetSpread(s.spread);
        label->GetRadiation()->SetX(s.offset);
        label->GetRadiation()->SetY(s.offset);
        label->SetCaption("Surgent Phase Performance Mode");
        form.SetBounds(0, 0, label->GetWidth(), label->GetHeight());
        // The form's own background is painted too; subtract an empty form's paint.
        controltest::TestForm empty(controltest::Rgb(16, 24, 32));
        empty.SetBounds(0, 0, label->GetWidth(), label->GetHeight());
        const double withLabel = MicrosecondsPerPaint(&form, kPaints);
        const double background = MicrosecondsPerPaint(&empty, kPaints);
        std::printf("%-44s %3d x %2d px: %7.1f us per label paint\n", s.name, label->GetWidth(),
                    label->GetHeight(), withLabel - background);
    }
    return 0;
}
