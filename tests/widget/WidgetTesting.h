#pragma once
// Forms and pictures for the toolkit's window tests: a borderless, unscaled form with a
// background image, as every skinned form of the program is designed, and small pictures
// whose pixels the tests know.

#include "vclwin/WinSupport.h"

#include "vcl/win/Form.h"
#include "vcl/win/Image.h"

#include <windows.h>

#include <memory>
#include <string>

namespace widgettest {

// A form that counts some of its messages before handling them as usual.
class CountingForm : public vcl::TForm {
public:
    using TForm::TForm;
    const char* ClassName() const override { return "TCountingForm"; }

    int erases = 0; // WM_ERASEBKGND that reached the form itself
    int paints = 0; // WM_PAINT
    int styleChanges = 0;

    void Dispatch(vcl::TMessage& message) override {
        if (message.Msg == WM_ERASEBKGND)
            ++erases;
        if (message.Msg == WM_PAINT)
            ++paints;
        if (message.Msg == WM_STYLECHANGED && message.WParam == static_cast<WPARAM>(GWL_EXSTYLE))
            ++styleChanges;
        TForm::Dispatch(message);
    }
};

// A form as the program designs its skinned forms, with an empty background image on it.
struct ShapedScene {
    std::unique_ptr<CountingForm> form;
    vcl::TImage* image;

    explicit ShapedScene(int left = 300, int top = 300) : form(new CountingForm(nullptr)) {
        form->SetName("ShapedForm");
        form->SetBorderStyle(vcl::bsNone);
        form->SetScaled(false);
        form->SetBounds(left, top, 50, 50);
        image = new vcl::TImage(form.get());
        image->SetName("Background");
        image->SetParent(form.get());
    }

    HWND Window() { return form->GetHandle(); }
    vcl::TBitmap* Picture() { return image->GetPicture()->GetBitmap(); }
    LONG ExStyle() { return GetWindowLongA(Window(), GWL_EXSTYLE); }
    RECT WindowRect() {
        RECT r = {};
        GetWindowRect(Window(), &r);
        return r;
    }
};

// Fills a 24-bit picture with one colour and gives its bottom-left pixel another: the key.
inline void KeyedPicture(vcl::TBitmap* b, int width, int height, vcl::TColor fill,
                         vcl::TColor key) {
    b->SetPixelFormat(vcl::pf24bit);
    b->SetSize(width, height);
    for (int y = 0; y < height; ++y) {
        unsigned char* row = b->ScanLine(y);
        for (int x = 0; x < width; ++x) {
            const vcl::TColor c = (x == 0 && y == height - 1) ? key : fill;
            row[3 * x] = static_cast<unsigned char>(GetBValue(c));
            row[3 * x + 1] = static_cast<unsigned char>(GetGValue(c));
            row[3 * x + 2] = static_cast<unsigned char>(GetRValue(c));
        }
    }
    b->Changed();
}

// Fills a 32-bit picture with one pixel (B, G, R, A).
inline void AlphaPicture(vcl::TBitmap* b, int width, int height, int blue, int green, int red,
                         int alpha) {
    b->SetPixelFormat(vcl::pf32bit);
    b->SetSize(width, height);
    for (int y = 0; y < height; ++y) {
        unsigned char* row = b->ScanLine(y);
        for (int x = 0; x < width; ++x) {
            row[4 * x] = static_cast<unsigned char>(blue);
            row[4 * x + 1] = static_cast<unsigned char>(green);
            row[4 * x + 2] = static_cast<unsigned char>(red);
            row[4 * x + 3] = static_cast<unsigned char>(alpha);
        }
    }
    b->Changed();
}

} // namespace widgettest
