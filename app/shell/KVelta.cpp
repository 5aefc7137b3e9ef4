// The program entry: K.Velta, the power-phase temperature monitor. Here the program is
// chosen and wired: whether this start runs at all, which firmware it talks to (the board
// or the simulator), the single instance, the four forms (the warning dialog and its
// shadow only when the warning is shown), and the hand-over to the main form.

#include "Oc/PtmLibInstance.h"
#include "app/monitor/PngReader.h"
#include "app/shell/MainForm.h"
#include "app/shell/Settings.h"
#include "app/shell/SingleInstance.h"
#include "app/shell/StartDecisions.h"
#include "app/shell/WarnForm.h"
#include "boardsim/FirmwareChoice.h"
#include "gui/widget/LayoutSize.h"
#include "gui/widget/ShadowForm.h"
#include "vcl/core/CommandLine.h"
#include "vcl/win/Application.h"

#include <windows.h>

#include <exception>
#include <optional>
#include <stdlib.h>

namespace {

constexpr char kTitle[] = "K.Velta";
constexpr char kSimulatedTrayTip[] = "K.Velta (simulated board)";

// The program's four forms, made in this order. The application owns them and frees them
// when its loop ends; closing MainForm ends the program. MainForm and ShadowForm are made
// at start; WarnForm and WarnShadow only when the warning is shown, which a normal start
// never does.
struct Forms {
    TMainForm* MainForm = nullptr;
    gs::TShadowForm* ShadowForm = nullptr; // the main window's drop shadow
    TWarnForm* WarnForm = nullptr;
    gs::TWarnShadow* WarnShadow = nullptr; // the warning dialog's drop shadow
};

Forms CreateMainForms(const oc::PtmLib& phases, const gs::PictureSource& pictures) {
    using vcl::Application;
    const gs::LayoutSize layout =
        gs::ChooseLayout(phases.GetPhaseCount(), phases.GetPhasesPerGroup());
    Forms forms;
    Application->CreateForm(forms.MainForm);
    forms.ShadowForm = new gs::TShadowForm(Application, forms.MainForm, layout, pictures);
    return forms;
}

// Makes WarnForm and then WarnShadow, once. Raises the picture loader's file-open error for
// a missing picture; a form it could not make stays unmade.
TWarnForm* CreateWarningForms(Forms& forms, const gs::PictureSource& pictures) {
    using vcl::Application;
    if (forms.WarnForm == nullptr)
        forms.WarnForm = new TWarnForm(Application, pictures);
    if (forms.WarnShadow == nullptr) {
        forms.WarnShadow = new gs::TWarnShadow(Application, forms.WarnForm, pictures);
        forms.WarnForm->SetShadow(forms.WarnShadow);
    }
    return forms.WarnForm;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    using vcl::Application;

    // A start-up entry starts the program with -b; when the user has turned that off, the
    // start ends here: no mutex, no firmware, no window.
    const bool background = IsBackgroundStart(vcl::ParamStrings(__argc, __argv));
    if (QuitsAtOnce(background, IsRunAtStartupEnabled()))
        return 0;

    // What the program is made of besides its forms. Declared before the guard, they go
    // after the application has freed the forms that use them, the last made first.
    const boardsim::FirmwareChoice firmware = boardsim::ChooseFirmware();
    oc::PtmLibInstance phasesInstance([firmware] { return firmware.CreatePort(); });
    std::optional<SingleInstance> instance;
    std::optional<PngManagerInstance> pngLoader;
    Settings settings;
    // The forms themselves belong to the application; the warning path makes the last two
    // while the loop runs.
    Forms forms;
    try {
        // The first use opens the firmware and reads its items; a second start does it too.
        oc::PtmLib& phases = oc::PtmLib::GetInstance();
        // Without the rights to use the firmware the program cannot run, whatever the
        // items say: the warning then names the rights, not the firmware setup; nor when
        // the firmware cannot be found, when it names that.
        const bool accessDenied = phases.IsAccessDenied();
        const bool enabled = IsRunnable(phases.IsEnabled(), accessDenied);
        const Warning warning = ChooseWarning(accessDenied, phases.IsFirmwareMissing());

        instance.emplace();
        if (!instance->IsFirst()) {
            WakeFirstInstance();
            return 0;
        }

        Application->Initialize();
        Application->SetShowMainForm(ShowsMainFormAtStart(background, enabled));
        Application->SetTitle(kTitle);

        pngLoader.emplace();
        const gs::PictureSource pictures = ResourcePictures(pngLoader->Get());
        forms = CreateMainForms(phases, pictures);
        forms.MainForm->SetWarnFormMaker(
            [&forms, pictures] { return CreateWarningForms(forms, pictures); });
        forms.MainForm->SetControllerSetup({&phases, &settings, pictures, forms.ShadowForm,
                                            firmware.IsSimulated() ? kSimulatedTrayTip : kTitle});
        forms.MainForm->Start(background, enabled, warning);
        Application->Run();
    } catch (const std::exception& e) {
        // The class library's errors (a picture that cannot be opened, no memory) and any
        // other that escaped start-up: shown in the standard box, never a crash.
        Application->ShowException(e);
    }
    Application->Finalize();
    return 0;
}
