#pragma once
// DirectorImp: the controller's work. It builds the main window's view once (the view
// assembly, in ViewAssembly.cpp), polls the firmware into the bars, switches the phase
// mode, shows and hides the main window, and answers every control's event.
//
//   Initialize, CreateBars                  the view assembly
//   Poll                                    the polling cycle over m_bars (polling::)
//   SetPhaseMode                            the captions, the firmware, the setting, the radio
//   ShowMainWindow, HideMainWindow, OnResume
//   On...                                   the handlers the view assembly connects

#include "app/monitor/KelvixBar.h"
#include "app/shell/ControllerSetup.h"
#include "gui/widget/LayeredFormMaker.h"
#include "vcl/core/Object.h"

#include <memory>
#include <vector>

class TMainForm;

// Phase modes as the firmware and the settings hold them: 1 is "Surgent Phase Performance
// Mode"; any other value, 0 in practice, is "Power Saving Mode" and is applied unchanged.
constexpr int PhaseModePerformance = 1;
constexpr int PhaseModePowerSaving = 0;

class DirectorImp {
public:
    DirectorImp(TMainForm* form, const ControllerSetup& setup);
    ~DirectorImp();
    DirectorImp(const DirectorImp&) = delete;
    DirectorImp& operator=(const DirectorImp&) = delete;

    void Initialize();
    // The view is complete: Initialize returned.
    bool IsReady() const { return m_ready; }
    void Poll();

    void SetPhaseMode(int mode);
    void ShowMainWindow();
    void HideMainWindow();
    void OnResume();

    void OnCloseButtonClick(vcl::TObject* sender);
    void OnTrayClick(vcl::TObject* sender);
    void OnRunAtStartupClick(vcl::TObject* sender);
    void OnExitClick(vcl::TObject* sender);
    void OnMainFormShow(vcl::TObject* sender);
    void OnMainFormHide(vcl::TObject* sender);
    void OnModeRadioClick(vcl::TObject* sender);
    void OnModeLabelClick(vcl::TObject* sender);

private:
    void CreateBars();

    TMainForm* m_form;
    ControllerSetup m_setup;
    // Shapes the main window from its background; attached by the view assembly.
    std::unique_ptr<gs::TLayeredFormMaker> m_formMaker;
    // Slot 0 is the leftmost bar. The bars' image and label belong to the main form.
    std::vector<std::unique_ptr<KelvixBar>> m_bars;
    // Set once the view assembly has finished. The controls get their handlers on the way,
    // and the assembly may wait for the system (the tray icon's shell call, an error box),
    // so an event may come before the view it works on exists.
    bool m_ready = false;
};
