// button_shots: renders docs/buttons.png (not a test; run it by hand under Wine with a
// display, then convert the BMP it writes). The program's own buttons, set up as its view
// builder sets them up, sit on the real window backgrounds at their real places, and each
// is brought into every state by real messages (the cursor, presses, the focus, Enabled);
// the screen is read back after each change and the button's surroundings are laid out
// on one sheet at twice their size:
//   the close button ("close_*.png") and the mode radio buttons ("radio_button_*.png",
//   unchecked and checked) on the large window's background, the dialog's Ok button
//   ("button01_*.png", caption "Ok") on the dialog's background.
//
//   button_shots.exe RESOURCE_DIR BACKGROUND_DIR OUTPUT.bmp
//
// From the repository, with a Wine prefix and an X display (Xvfb will do):
//   wine64 build/win64/tests/controls/button_shots.exe resource app/res buttons.bmp
//   convert buttons.bmp -strip docs/buttons.png

#include "ButtonSetUp.h"
#include "app/monitor/PngReader.h"
#include "layout/Layout.h"
#include "vcl/core/Exceptions.h"
#include "vcl/win/Application.h"
#include "vcl/win/Form.h"
#include "vcl/win/Image.h"
#include "vclwin/WinSupport.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using buttontest::Rgb;
using vcl::TBitmap;

constexpr int kZoom = 2;
constexpr int kMargin = 10;
constexpr int kGap = 16;
constexpr int kLabelHeight = 32;
constexpr int kTitleHeight = 24;
constexpr vcl::TColor kSheet = Rgb(40, 40, 44);
constexpr vcl::TColor kText = Rgb(220, 220, 220);
constexpr vcl::TColor kDimText = Rgb(150, 150, 150);
constexpr const char* kHeading = "The program's buttons in every state, drawn by GsButton and "
                                 "GsRadioButton over the window backgrounds, twice their size";

// A BMP file as a 24-bit bitmap.
void LoadBmpFile(const std::string& path, TBitmap& bitmap) {
    HBITMAP loaded = static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0,
                                                     LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    if (loaded == nullptr)
        throw vcl::EFOpenError(vcl::FileOpenErrorMessage(path));
    BITMAP info = {};
    GetObjectA(loaded, sizeof(info), &info);
    bitmap.SetPixelFormat(vcl::pf24bit);
    bitmap.SetSize(info.bmWidth, info.bmHeight);
    vcl::OwnedDC dc = vcl::CreateMemoryDC();
    {
        vcl::SelectGuard select(dc.Get(), loaded);
        BitBlt(vcl::GetBitmapCanvas(&bitmap)->GetHandle(), 0, 0, info.bmWidth, info.bmHeight,
               dc.Get(), 0, 0, SRCCOPY);
    }
    DeleteObject(loaded);
}

// A form showing a background picture, clear of Wine's tray window.
struct Window {
    std::unique_ptr<vcl::TForm> form;
    vcl::TImage* image = nullptr;

    explicit Window(const std::string& backgroundFile) {
        form = std::make_unique<vcl::TForm>(nullptr);
        form->SetBorderStyle(vcl::bsNone);
        image = new vcl::TImage(form.get());
        image->SetParent(form.get());
        image->SetAutoSize(true);
        LoadBmpFile(backgroundFile, *image->GetPicture()->GetBitmap());
        form->SetBounds(100, 100, image->GetWidth(), image->GetHeight());
    }
    TBitmap* Background() { return image->GetPicture()->GetBitmap(); }
};

// Settles the screen: every message handled, nothing left to repaint.
void Settle() {
    for (int i = 0; i < 20; ++i) {
        vcl::Application->ProcessMessages();
        Sleep(10);
    }
}

// The screen around a control, for one tile.
std::unique_ptr<TBitmap> Around(vcl::TControl* control) {
    const vcl::TPoint origin = control->ClientToScreen(vcl::Point(-kMargin, -kMargin));
    return wintest::CaptureScreen(origin.x, origin.y, control->GetWidth() + 2 * kMargin,
                                  control->GetHeight() + 2 * kMargin);
}

// Brings a button into one of the six states with real messages; Reset takes it back.
void Enter(gs::GsCustomButton* button, gs::GsButtonState state) {
    HWND window = button->GetHandle();
    const vcl::TPoint centre =
        button->ClientToScreen(vcl::Point(button->GetWidth() / 2, button->GetHeight() / 2));
    const LPARAM inside = MAKELPARAM(button->GetWidth() / 2, button->GetHeight() / 2);
    const auto hover = [&] {
        SetCursorPos(centre.x, centre.y);
        SendMessageA(window, WM_MOUSEMOVE, 0, inside);
    };
    switch (state) {
    case gs::GsButtonState::Raised:
        break;
    case gs::GsButtonState::Hovered:
        hover();
        break;
    case gs::GsButtonState::Sunken:
        hover();
        SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, inside);
        break;
    case gs::GsButtonState::Disabled:
        button->SetEnabled(false);
        break;
    case gs::GsButtonState::Focused:
        button->SetFocus();
        break;
    case gs::GsButtonState::Active:
        button->SetFocus();
        hover();
        break;
    }
    Settle();
}

void Reset(gs::GsCustomButton* button) {
    HWND window = button->GetHandle();
    if (button->IsMousePressed())
        SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(-50, -50));
    SetCursorPos(1270, 1010);
    SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(-50, -50));
    button->SetEnabled(true);
    SetFocus(nullptr);
    Settle();
}

struct Row {
    std::string title;
    std::vector<std::unique_ptr<TBitmap>> tiles;
    std::vector<int> shown; // the state whose bitmap each tile shows
};

const char* const kStateNames[] = {"Raised", "Sunken", "Hovered", "Disabled", "Focused", "Active"};
const gs::GsButtonState kOrder[] = {gs::GsButtonState::Raised,  gs::GsButtonState::Hovered,
                                    gs::GsButtonState::Sunken,  gs::GsButtonState::Disabled,
                                    gs::GsButtonState::Focused, gs::GsButtonState::Active};

Row Shoot(const std::string& title, gs::GsCustomButton* button) {
    Row row{title, {}, {}};
    for (gs::GsButtonState state : kOrder) {
        Enter(button, state);
        row.tiles.push_back(Around(button));
        row.shown.push_back(button->GetShownIndex());
        Reset(button);
    }
    return row;
}

std::unique_ptr<TBitmap> Sheet(const std::vector<Row>& rows) {
    int width = 0;
    int height = kGap + kTitleHeight;
    for (const Row& row : rows) {
        int rowWidth = kGap;
        int tileHeight = 0;
        for (const auto& tile : row.tiles) {
            rowWidth += tile->GetWidth() * kZoom + kGap;
            tileHeight = std::max(tileHeight, tile->GetHeight() * kZoom);
        }
        width = std::max(width, rowWidth);
        height += kTitleHeight + tileHeight + kLabelHeight + kGap;
    }
    auto sheet = std::make_unique<TBitmap>();
    sheet->SetPixelFormat(vcl::pf24bit);
    sheet->SetSize(width, height);
    vcl::TCanvas* canvas = vcl::GetBitmapCanvas(sheet.get());
    canvas->GetBrush()->SetColor(kSheet);
    canvas->FillRect(vcl::Rect(0, 0, width, height));
    canvas->GetFont()->SetName("Arial");
    canvas->GetFont()->SetHeight(-12);
    canvas->GetFont()->SetColor(kText);
    SetBkMode(canvas->GetHandle(), TRANSPARENT);
    canvas->GetFont()->SetStyle(vcl::TFontStyles{vcl::fsBold});
    canvas->TextOut(kGap, kGap, kHeading);
    canvas->GetFont()->SetStyle(vcl::TFontStyles{});
    int y = kGap + kTitleHeight;
    for (const Row& row : rows) {
        canvas->GetFont()->SetColor(kText);
        canvas->TextOut(kGap, y, row.title);
        y += kTitleHeight;
        int x = kGap;
        int tileHeight = 0;
        for (std::size_t i = 0; i < row.tiles.size(); ++i) {
            TBitmap* tile = row.tiles[i].get();
            const int w = tile->GetWidth() * kZoom;
            const int h = tile->GetHeight() * kZoom;
            canvas->StretchDraw(vcl::Bounds(x, y, w, h), tile);
            const int state = static_cast<int>(kOrder[i]);
            canvas->GetFont()->SetColor(kText);
            canvas->TextOut(x, y + h + 2, kStateNames[state]);
            // A state without a picture of its own shows another one's.
            if (row.shown[i] != state && row.shown[i] >= 0) {
                canvas->GetFont()->SetColor(kDimText);
                canvas->TextOut(x, y + h + 16, std::string("as ") + kStateNames[row.shown[i]]);
            }
            x += w + kGap;
            tileHeight = std::max(tileHeight, h);
        }
        y += tileHeight + kLabelHeight + kGap;
    }
    return sheet;
}

void SaveBmp(TBitmap& bitmap, const std::string& path) {
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    const int stride = bitmap.Stride();
    info.biSize = sizeof(info);
    info.biWidth = bitmap.GetWidth();
    info.biHeight = bitmap.GetHeight();
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = static_cast<DWORD>(stride * bitmap.GetHeight());
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + info.biSizeImage;
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        throw vcl::EFOpenError(vcl::FileOpenErrorMessage(path));
    std::fwrite(&file, sizeof(file), 1, out);
    std::fwrite(&info, sizeof(info), 1, out);
    for (int y = bitmap.GetHeight() - 1; y >= 0; --y)
        std::fwrite(bitmap.ScanLine(y), 1, static_cast<std::size_t>(stride), out);
    std::fclose(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: button_shots RESOURCE_DIR BACKGROUND_DIR OUTPUT.bmp\n");
        return 2;
    }
    const std::string pictures = std::string(argv[1]) + "/";
    const std::string backgrounds = std::string(argv[2]) + "/";
    try {
        PngManagerInstance loader;
        gs::PictureSource folder = ResourcePictures(loader.Get());
        folder.folder = pictures;
        std::vector<Row> rows;

        // The main window's buttons as the program's view builder makes them for the large
        // layout: the close button, and the mode radio buttons at their places (from the
        // background's right edge).
        Window main(backgrounds + "background_large.bmp");
        ViewBuilder builder(main.form.get(), main.Background(), gs::LayoutSize::Large, folder);
        gs::GsButton* close = builder.CreateCloseButton();
        const int width = main.Background()->GetWidth();
        gs::GsRadioButton* performance = builder.CreateModeRadioButton(
            width - layout::kPerformanceRadioFromRight, layout::kRadioTop);
        gs::GsRadioButton* saving = builder.CreateModeRadioButton(
            width - layout::kPowerSavingRadioFromRight, layout::kRadioTop);
        for (gs::GsCustomButton* b : std::vector<gs::GsCustomButton*>{close, performance, saving})
            b->SetTabStop(true);
        main.form->Show();
        Settle();
        rows.push_back(Shoot("Close button: close_*.png on background_large.bmp", close));
        saving->SetChecked(true);
        rows.push_back(
            Shoot("Mode radio button, unchecked: radio_button_*.png on background_large.bmp",
                  performance));
        rows.push_back(
            Shoot("Mode radio button, checked: radio_button_chack_*.png on background_large.bmp",
                  saving));
        main.form->Hide();

        // The dialog: its Ok button, made as the warning dialog makes it.
        Window dialog(backgrounds + "background_warning.bmp");
        gs::GsButton* ok = CreateButton(
            dialog.form.get(), folder, 150, 140,
            {"button01_n.png", "button01_d.png", "button01_o.png", "button01_un.png", ""}, "Ok",
            "Ok", dialog.Background());
        ok->SetModalResult(vcl::mrOk);
        ok->SetTabStop(true);
        dialog.form->Show();
        Settle();
        rows.push_back(
            Shoot("Ok button: button01_*.png, caption \"Ok\", on background_warning.bmp", ok));
        dialog.form->Hide();

        auto sheet = Sheet(rows);
        SaveBmp(*sheet, argv[3]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "button_shots: %s\n", e.what());
        return 1;
    }
    return 0;
}
