#pragma once
// What the button tests share: a form with a background picture at a fixed place on the
// screen, buttons set up the way the program's view builder sets them up, faces of known
// pixels, the pixels a window shows, the pixels a button should show (made with the
// compositing functions), and real input from outside the program.

#include "ButtonSetUp.h"
#include "gui/graphics/image.h"
#include "support/Pixels.h"
#include "vcl/win/Form.h"
#include "vcl/win/Image.h"
#include "vclwin/WinSupport.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <memory>
#include <string>

namespace buttontest {

using testpixels::Bgr;
using testpixels::Bgra;

// The form's place on the screen, away from Wine's tray window.
constexpr int kFormLeft = 300;
constexpr int kFormTop = 300;
constexpr int kFormWidth = 240;
constexpr int kFormHeight = 140;

// A 32-bit face of one colour.
inline std::unique_ptr<vcl::TBitmap> Face(int width, int height, Bgra pixel) {
    auto b = std::make_unique<vcl::TBitmap>();
    testpixels::Filled32(*b, width, height, pixel);
    return b;
}

// A background whose every pixel differs from its neighbours, so that a face composed
// over the wrong part of it shows.
inline void MakeBackground(vcl::TBitmap& b, int width, int height, int seed) {
    b.SetPixelFormat(vcl::pf24bit);
    b.SetSize(width, height);
    for (int y = 0; y < height; ++y) {
        unsigned char* row = b.ScanLine(y);
        for (int x = 0; x < width; ++x) {
            row[3 * x + 0] = static_cast<unsigned char>((x * 7 + y * 3 + seed) & 0xFF);
            row[3 * x + 1] = static_cast<unsigned char>((x * 2 + y * 5 + 40) & 0xFF);
            row[3 * x + 2] = static_cast<unsigned char>((x + y * 11 + seed * 3) & 0xFF);
        }
    }
}

// A borderless form showing a background picture; the buttons borrow the picture's bitmap.
struct Scene {
    std::unique_ptr<vcl::TForm> form;
    vcl::TImage* background = nullptr;

    Scene() {
        form = std::make_unique<vcl::TForm>(nullptr);
        form->SetBorderStyle(vcl::bsNone);
        form->SetBounds(kFormLeft, kFormTop, kFormWidth, kFormHeight);
        background = new vcl::TImage(form.get());
        background->SetParent(form.get());
        background->SetAutoSize(true);
        MakeBackground(*background->GetPicture()->GetBitmap(), kFormWidth, kFormHeight, 0);
    }

    vcl::TBitmap* Background() { return background->GetPicture()->GetBitmap(); }

    void Show() {
        form->Show();
        SetForegroundWindow(form->GetHandle());
        UpdateWindow(form->GetHandle());
    }
};

// What the window shows right now, read back from its own DC.
inline std::unique_ptr<vcl::TBitmap> WindowPixels(HWND window) {
    RECT client = {};
    GetClientRect(window, &client);
    auto bitmap = std::make_unique<vcl::TBitmap>();
    bitmap->SetPixelFormat(vcl::pf24bit);
    bitmap->SetSize(client.right, client.bottom);
    vcl::WindowDC dc(window);
    BitBlt(vcl::GetBitmapCanvas(bitmap.get())->GetHandle(), 0, 0, client.right, client.bottom,
           dc.Get(), 0, 0, SRCCOPY);
    return bitmap;
}

// What a button should show: its part of the background with the face laid over it by the
// layer blend, and the caption drawn in the style over that.
inline std::unique_ptr<vcl::TBitmap> ExpectedFace(vcl::TBitmap* background, vcl::TRect bounds,
                                                  const vcl::TBitmap* face,
                                                  const std::string& caption,
                                                  gs::GsTextRadiationEffect* style,
                                                  const vcl::TFont* font, UINT format) {
    auto expected = std::make_unique<vcl::TBitmap>();
    expected->SetPixelFormat(vcl::pf24bit);
    expected->SetSize(bounds.Width(), bounds.Height());
    for (int y = 0; y < bounds.Height(); ++y)
        for (int x = 0; x < bounds.Width(); ++x)
            for (int c = 0; c < 3; ++c)
                expected->ScanLine(y)[3 * x + c] =
                    background->ScanLine(bounds.Top + y)[3 * (bounds.Left + x) + c];
    gs::BlendLayer(expected.get(), vcl::Rect(0, 0, bounds.Width(), bounds.Height()), face,
                   vcl::Point(0, 0), 255);
    if (!caption.empty()) {
        vcl::GetBitmapCanvas(expected.get())->SetFont(font);
        style->GetEffectPainter()->PaintText(expected.get(), caption.c_str(),
                                             vcl::Rect(0, 0, bounds.Width(), bounds.Height()),
                                             format, false);
    }
    return expected;
}

constexpr UINT kSingleLine = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

// The number of pixels that differ, with the first few reported.
inline int CountDifferences(const vcl::TBitmap& actual, const vcl::TBitmap& expected,
                            const std::string& what) {
    if (actual.GetWidth() != expected.GetWidth() || actual.GetHeight() != expected.GetHeight()) {
        ADD_FAILURE() << what << ": " << actual.GetWidth() << "x" << actual.GetHeight()
                      << " against " << expected.GetWidth() << "x" << expected.GetHeight();
        return -1;
    }
    int differing = 0;
    for (int y = 0; y < actual.GetHeight(); ++y)
        for (int x = 0; x < actual.GetWidth(); ++x)
            if (testpixels::At24(actual, x, y) != testpixels::At24(expected, x, y) &&
                ++differing <= 3)
                ADD_FAILURE() << what << ": pixel " << x << "," << y << " differs";
    return differing;
}

// Real input from outside the program: xdotool moves the X server's pointer and presses its
// buttons on the display the windows are on, and Wine turns what the X server reports into
// the system's mouse messages. Wine starts Linux programs but cannot wait for them, so
// every step waits for its own effect before the next one starts.
class RealMouse {
public:
    // Whether xdotool could be started (it cannot outside Wine).
    static bool Available() { return Run("mousemove 1279 1023") && WaitFor(1279, 1023); }

    // Moves the pointer and waits until the system sees it there.
    static bool MoveTo(int x, int y) { return Run(MoveCommand(x, y)) && WaitFor(x, y); }
    // Presses or releases the left button; the caller waits for the effect it expects.
    static bool Press() { return Run("mousedown 1"); }
    static bool Release() { return Run("mouseup 1"); }
    // Out of the way of every test window.
    static bool Park() { return MoveTo(1270, 1010); }

private:
    static std::string MoveCommand(int x, int y) {
        return "mousemove " + std::to_string(x) + " " + std::to_string(y);
    }
    static bool WaitFor(int x, int y) {
        return wintest::PumpUntil([&] {
            POINT p = {};
            GetCursorPos(&p);
            return p.x == x && p.y == y;
        });
    }
    static bool Run(const std::string& arguments) {
        std::string command = "/usr/bin/xdotool " + arguments;
        STARTUPINFOA startup = {};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process = {};
        if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            &startup, &process))
            return false;
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return true;
    }
};

// The main window's three buttons: the close button and the mode pair, whose captions
// stand beside them in labels of their own.
struct ModeScene {
    Scene scene;
    std::unique_ptr<vcl::TBitmap> face = Face(24, 18, {40, 40, 200, 255});
    gs::GsButton* close = nullptr;
    gs::GsRadioButton* performance = nullptr;
    gs::GsRadioButton* powerSaving = nullptr;

    ModeScene() {
        const Faces faces{face.get(), face.get(), face.get(), face.get()};
        const RadioFaces radioFaces{face.get(), face.get(), face.get(), face.get()};
        close = CreateButton(scene.form.get(), 150, 10, faces, "", "Close", scene.Background());
        performance =
            CreateRadioButton(scene.form.get(), 20, 50, radioFaces, "", "", 0, scene.Background());
        powerSaving =
            CreateRadioButton(scene.form.get(), 100, 50, radioFaces, "", "", 0, scene.Background());
        performance->SetAccessibleName("Surgent Phase Performance Mode");
        powerSaving->SetAccessibleName("Power Saving Mode");
        for (vcl::TWinControl* control :
             std::vector<vcl::TWinControl*>{close, performance, powerSaving})
            control->SetTabStop(true);
        scene.Show();
    }
};

} // namespace buttontest
