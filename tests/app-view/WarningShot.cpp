// Shows the warning dialog with its shadow and the program's disabled-feature message over
// a light backdrop, for docs/warning.png. Not a test: run it under Wine on an X display with
// a compositing manager (xcompmgr), from build/win64/tests/app-view:
//   wine64 warning_shot.exe <folder>
// It creates <folder>\ready once the dialog is painted, then waits for <folder>\quit (at
// most a minute) while the screen is taken, e.g. with ImageMagick's import.

#include "app/monitor/PngReader.h"
#include "app/shell/WarnForm.h"
#include "gui/widget/ShadowForm.h"
#include "vcl/win/Screen.h"
#include "vclwin/TestControls.h"
#include "vclwin/WinSupport.h"

#include <fstream>
#include <memory>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    const std::string folder = argv[1];
    vcl::Application->Initialize();
    PngManagerInstance loader;
    const gs::PictureSource pictures = ResourcePictures(loader.Get());
    std::unique_ptr<vcl::TForm> backdrop(wintest::NewForm(
        0, 0, vcl::Screen->GetWidth(), vcl::Screen->GetHeight(), RGB(226, 230, 236)));
    backdrop->Show();
    TWarnForm dialog(nullptr, pictures);
    gs::TWarnShadow shadow(nullptr, &dialog, pictures);
    dialog.SetShadow(&shadow);
    dialog.GetMessageLabel()->SetCaption(
        "The utility can not run because K.Velta is disabled in the BIOS setting.");
    dialog.SetVisible(true);
    wintest::PumpFor(1500);
    std::ofstream(folder + "\\ready") << "ready";
    wintest::PumpUntil(
        [&] { return GetFileAttributesA((folder + "\\quit").c_str()) != INVALID_FILE_ATTRIBUTES; },
        60000);
    return 0;
}
