#include "app/shell/DirectorImp.h"

#include "Oc/BiosInterface.h"
#include "app/monitor/PollingCycle.h"
#include "app/shell/ForegroundWindow.h"
#include "app/shell/MainForm.h"

#include <cstdint>

namespace {

constexpr vcl::TColor Rgb(int r, int g, int b) {
    return (vcl::RGB)(r, g, b);
}

// The selected mode's caption glows bright; the other one is dimmed.
constexpr vcl::TColor kSelectedCaption = Rgb(119, 255, 255);
constexpr vcl::TColor kSelectedGlow = Rgb(39, 96, 185);
constexpr vcl::TColor kOtherCaption = Rgb(51, 92, 92);
constexpr vcl::TColor kOtherGlow = Rgb(38, 61, 61);

// The service library's write takes this as its third argument for the phase mode.
constexpr std::uint32_t kPhaseModeWriteExtra = 2;

void PaintCaption(gs::GsLabel* caption, vcl::TColor color, vcl::TColor glow) {
    caption->GetFont()->SetColor(color);
    caption->GetRadiation()->SetColor(glow);
}

} // namespace

DirectorImp::DirectorImp(TMainForm* form, const ControllerSetup& setup)
    : m_form(form), m_setup(setup), m_formMaker(std::make_unique<gs::TLayeredFormMaker>()) {}

DirectorImp::~DirectorImp() = default;

void DirectorImp::Poll() {
    polling::Poll(*m_setup.phases, m_bars);
}

void DirectorImp::SetPhaseMode(int mode) {
    const bool performance = mode == PhaseModePerformance;
    gs::GsRadioButton* radio =
        performance ? m_form->m_performanceRadio : m_form->m_powerSavingRadio;
    gs::GsLabel* selected = performance ? m_form->m_performanceLabel : m_form->m_powerSavingLabel;
    gs::GsLabel* other = performance ? m_form->m_powerSavingLabel : m_form->m_performanceLabel;

    PaintCaption(selected, kSelectedCaption, kSelectedGlow);
    PaintCaption(other, kOtherCaption, kOtherGlow);
    // Whether the firmware took it is not known to the program; the view and the setting
    // follow the user's choice regardless.
    oc::SetItemValue(m_setup.phases->GetPort(), oc::ItemPhaseMode, static_cast<std::uint32_t>(mode),
                     kPhaseModeWriteExtra);
    m_setup.settings->SetMode(mode);
    radio->SetChecked(true);
}

void DirectorImp::ShowMainWindow() {
    m_form->SetVisible(true);
    ForceForegroundWindow(m_form->GetHandle());
}

void DirectorImp::HideMainWindow() {
    m_form->SetVisible(false);
}

void DirectorImp::OnResume() {
    SetPhaseMode(m_setup.settings->GetMode());
    Poll();
}

void DirectorImp::OnCloseButtonClick(vcl::TObject*) {
    if (!m_ready)
        return;
    HideMainWindow();
}

void DirectorImp::OnTrayClick(vcl::TObject*) {
    if (!m_ready)
        return;
    if (!m_form->GetVisible())
        ShowMainWindow();
}

void DirectorImp::OnRunAtStartupClick(vcl::TObject*) {
    if (!m_ready)
        return;
    const bool on = !m_form->MenuItem0->GetChecked();
    m_form->MenuItem0->SetChecked(on);
    m_setup.settings->SetRunAtStartup(on);
}

void DirectorImp::OnExitClick(vcl::TObject*) {
    if (!m_ready)
        return;
    m_form->Close();
}

// Shown and polling go together, and the shadow with them.
void DirectorImp::OnMainFormShow(vcl::TObject*) {
    if (!m_ready)
        return;
    if (m_setup.shadow != nullptr)
        m_setup.shadow->SetVisible(true);
    m_form->PollingTimer->SetEnabled(true);
}

void DirectorImp::OnMainFormHide(vcl::TObject*) {
    if (m_setup.shadow != nullptr)
        m_setup.shadow->SetVisible(false);
    m_form->PollingTimer->SetEnabled(false);
}

// A radio button applies its mode even when it was checked already: the user asked again.
void DirectorImp::OnModeRadioClick(vcl::TObject* sender) {
    if (!m_ready)
        return;
    SetPhaseMode(sender == m_form->m_performanceRadio ? PhaseModePerformance
                                                      : PhaseModePowerSaving);
}

// A caption applies its mode only when it is not the one shown.
void DirectorImp::OnModeLabelClick(vcl::TObject* sender) {
    if (!m_ready)
        return;
    const bool performance = sender == m_form->m_performanceLabel;
    gs::GsRadioButton* radio =
        performance ? m_form->m_performanceRadio : m_form->m_powerSavingRadio;
    if (radio->GetChecked())
        return;
    radio->SetChecked(true);
    SetPhaseMode(performance ? PhaseModePerformance : PhaseModePowerSaving);
}
