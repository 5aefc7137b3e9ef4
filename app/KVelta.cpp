// The program entry: K.Velta, the power-phase temperature monitor. Here the program is
// chosen and wired: whether this start runs at all, which firmware it talks to (the board
// or the simulator), the single instance, the main window and its shadow, and the hand-over
// to the main form (which makes the warning dialog and its shadow if it shows the warning).

#include "Oc/PtmLibInstance.h"
#include "app/Forms.h"
#include "app/PngReader.h"
#include "app/Settings.h"
#include "app/SingleInstance.h"
#include "app/StartDecisions.h"
#include "boardsim/FirmwareChoice.h"
#include "gui/widget/LayoutSize.h"
#include "vcl/core/CommandLine.h"
#include "vcl/win/Application.h"

#include <windows.h>

#include <exception>
#include <optional>
#include <stdlib.h>

namespace {

constexpr char kTitle[] = "K.Velta";
constexpr char kSimulatedTrayTip[] = "K.Velta (simulated board)";

void CreateForms(const oc::PtmLib& phases, const gs::PictureSource& pictures) {
    using vcl::Application;
    const gs::LayoutSize layout =
        gs::ChooseLayout(phases.GetPhaseCount(), phases.GetPhasesPerGroup());
    Application->CreateForm(MainForm);
    ShadowForm = new gs::TShadowForm(Application, MainForm, layout, pictures);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    using vcl::Application;

    // A start-up entry starts the program with -b; when the user has turned that off, the
    // start ends here: no mutex, no firmware, no window.
    const bool background = IsBackgroundStart(vcl::ParamStrings(__argc, __argv));
    if (QuitsAtOnce(background, IsRunAtStartupEnabled()))
        return 0;

    const boardsim::FirmwareChoice firmware = boardsim::ChooseFirmware();
    oc::PtmLibInstance phasesInstance([firmware] { return firmware.CreatePort(); });
    std::optional<SingleInstance> instance;
    try {
        // The first use opens the firmware and reads its items; a second start does it too.
        oc::PtmLib& phases = oc::PtmLib::GetInstance();
        const bool enabled = phases.IsEnabled();

        instance.emplace();
        if (!instance->IsFirst()) {
            WakeFirstInstance();
            return 0;
        }

        Application->Initialize();
        Application->SetShowMainForm(ShowsMainFormAtStart(background, enabled));
        Application->SetTitle(kTitle);

        const gs::PictureSource pictures{GetResourceDir(), &LoadPngFile};
        CreateForms(phases, pictures);
        MainForm->SetControllerSetup({&phases, &Settings::GetInstance(), pictures,
                                      firmware.IsSimulated() ? kSimulatedTrayTip : kTitle});
        MainForm->Start(background, enabled);
        Application->Run();
    } catch (const std::exception& e) {
        // The class library's errors (a picture that cannot be opened, no memory) and any
        // other that escaped start-up: shown in the standard box, never a crash.
        Application->ShowException(e);
    }
    Application->Finalize();
    MainForm = nullptr;
    ShadowForm = nullptr;
    WarnForm = nullptr;
    WarnShadow = nullptr;
    return 0;
}
