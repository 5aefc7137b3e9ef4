#pragma once
// Director: the controller the main form makes once the firmware reports the feature
// enabled. It builds the main window's view once (the view assembly, MainView.h), polls the
// firmware into the bars, switches the phase mode, shows and hides the main window, and
// answers every control's event.
//
//   Initialize                the view assembly, the stored mode, the first poll, Connect
//   Poll                      the polling cycle over the view's bars (polling::); the
//                             phases whose words changed are announced to screen readers
//   SetPhaseMode              the captions, the firmware, the setting, the radio button
//   ShowMainWindow, HideMainWindow, OnResume
//   Connect                   every event of the view, in one place
//   On...                     the handlers Connect connects

#include "app/monitor/PhaseChartNode.h"
#include "app/shell/ControllerSetup.h"
#include "app/shell/MainView.h"
#include "gui/widget/LayeredFormMaker.h"
#include "vcl/core/Object.h"

#include <memory>
#include <vector>

class TMainForm;

// Phase modes as the firmware and the settings hold them: 1 is "Surgent Phase Performance
// Mode"; any other value, 0 in practice, is "Power Saving Mode" and is applied unchanged.
constexpr int PhaseModePerformance = 1;
constexpr int PhaseModePowerSaving = 0;

class Director {
public:
    // The controller of this main form (not owned), over what the program entry chose.
    Director(TMainForm* form, const ControllerSetup& setup);
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // Builds the view, applies the stored mode and shows the first readings, then connects
    // the view's events. Once. Until it has returned, and for good when it failed, nothing
    // is connected: the controls' events find no handler, and the main form passes the
    // controller no command.
    void Initialize();
    // Initialize returned: the view is complete and its events are connected.
    bool IsReady() const { return m_ready; }
    // One polling tick.
    void Poll();
    // Applies a phase mode: the captions, the firmware item, the setting and the mode's
    // radio button. What a click on a mode radio button does, whether it was checked or not.
    void SetPhaseMode(int mode);
    // Shows the main window and brings it to the front.
    void ShowMainWindow();
    // Hides the main window; the program goes on in the notification area.
    void HideMainWindow();
    // After a resume from sleep: the stored mode again, and fresh readings at once.
    void OnResume();

    // The main window's parts as screen readers know them, in reading order: the close
    // button, the two mode buttons and the chart of phases. None before the view exists.
    int GetAccessiblePartCount() const;
    std::shared_ptr<vcl::AccessibleNode> GetAccessiblePart(int index) const;
    std::shared_ptr<vcl::AccessibleNode> GetPhaseChart() const { return m_chart; }
    // The main window went to a monitor of another DPI (or the DPI changed): the view is
    // drawn again for the picture set nearest to it when that is another set, the shadow
    // and the tray icon follow, and the window takes the rectangle the system suggests.
    void ChangeDpi(int dpi, const vcl::TRect& suggested);
    // The window size the view takes at a DPI, for the system to suggest.
    vcl::TPoint GetSizeForDpi(int dpi) const;
    const MainView& GetView() const { return m_view; }

private:
    // The view's events and the main form's show and hide; the last step of Initialize.
    void Connect();
    void ConnectDrawnParts();
    // The captions' colours and the checked radio button for the mode.
    void ShowPhaseMode(int mode);

    void OnCloseButtonClick(vcl::TObject* sender);
    void OnTrayClick(vcl::TObject* sender);
    void OnRunAtStartupClick(vcl::TObject* sender);
    void OnExitClick(vcl::TObject* sender);
    void OnMainFormShow(vcl::TObject* sender);
    void OnMainFormHide(vcl::TObject* sender);
    void OnModeRadioClick(vcl::TObject* sender);
    void OnModeLabelClick(vcl::TObject* sender);
    void OnModeItemClick(vcl::TObject* sender);
    std::vector<PhaseReadout> PhaseReadouts() const;

    TMainForm* m_form;
    ControllerSetup m_setup;
    // Shapes the main window from its background; attached by the view assembly.
    std::unique_ptr<gs::TLayeredFormMaker> m_formMaker;
    // Empty until the view assembly returned.
    MainView m_view;
    // The bars for screen readers; made with the view, cut loose from the bars before they go.
    std::shared_ptr<PhaseChartNode> m_chart;
    bool m_ready = false;
};
