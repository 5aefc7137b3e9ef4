#include "app/shell/Director.h"

#include "Oc/BiosInterface.h"
#include "app/monitor/PollingCycle.h"
#include "app/shell/ForegroundWindow.h"
#include "app/shell/MainForm.h"
#include "vcl/win/AccessibleObject.h"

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

Director::Director(TMainForm* form, const ControllerSetup& setup)
    : m_form(form), m_setup(setup), m_formMaker(std::make_unique<gs::TLayeredFormMaker>()) {}

Director::~Director() {
    if (m_chart)
        m_chart->Detach();
}

void Director::Initialize() {
    m_view = AssembleView(*m_form, m_setup, *m_formMaker);
    m_chart = std::make_shared<PhaseChartNode>([this] { return PhaseReadouts(); });
    // The shadow was made before the main window, for the system's DPI; the window's own
    // monitor may have another.
    if (m_setup.shadow != nullptr)
        m_setup.shadow->SetScale(m_view.scale);
    SetPhaseMode(m_setup.settings->GetMode());
    Poll();
    Connect();
}

// Nothing before this can find a handler: every step that can fail lies behind. More events
// of the view are connected here too.
void Director::Connect() {
    ConnectDrawnParts();
    const vcl::TNotifyEvent itemClick(this, &Director::OnModeItemClick);
    m_view.performanceItem->SetOnClick(itemClick);
    m_view.powerSavingItem->SetOnClick(itemClick);
    m_view.trayIcon->SetOnClick(vcl::TNotifyEvent(this, &Director::OnTrayClick));
    m_view.runAtStartupItem->SetOnClick(vcl::TNotifyEvent(this, &Director::OnRunAtStartupClick));
    m_view.exitItem->SetOnClick(vcl::TNotifyEvent(this, &Director::OnExitClick));

    m_form->SetOnShow(vcl::TNotifyEvent(this, &Director::OnMainFormShow));
    m_form->SetOnHide(vcl::TNotifyEvent(this, &Director::OnMainFormHide));
    m_ready = true;
}

// The parts a new display scale makes again.
void Director::ConnectDrawnParts() {
    const vcl::TNotifyEvent labelClick(this, &Director::OnModeLabelClick);
    const vcl::TNotifyEvent radioClick(this, &Director::OnModeRadioClick);
    m_view.modes.performanceLabel->SetOnClick(labelClick);
    m_view.modes.powerSavingLabel->SetOnClick(labelClick);
    m_view.modes.performanceRadio->SetOnClick(radioClick);
    m_view.modes.powerSavingRadio->SetOnClick(radioClick);
    m_view.closeButton->SetOnClick(vcl::TNotifyEvent(this, &Director::OnCloseButtonClick));
}

void Director::ChangeDpi(int dpi, const vcl::TRect& suggested) {
    const vcl::TDisplayScale scale = vcl::TDisplayScale::ForDpi(dpi);
    if (scale != m_view.scale) {
        RescaleView(*m_form, m_setup, scale, m_view);
        // The new controls show what the old ones showed: the stored mode and the last
        // readings. Nothing is written to the firmware for a change of scale.
        ShowPhaseMode(m_setup.settings->GetMode());
        Poll();
        ConnectDrawnParts();
        if (m_setup.shadow != nullptr)
            m_setup.shadow->SetScale(scale);
    }
    m_view.trayIcon->SetIconDpi(dpi);
    m_form->SetBounds(suggested.Left, suggested.Top, suggested.Width(), suggested.Height());
}

vcl::TPoint Director::GetSizeForDpi(int dpi) const {
    return GetViewSizeForDpi(m_setup, dpi);
}

void Director::Poll() {
    polling::Poll(*m_setup.phases, m_view.bars);
    // Costs nothing when no screen reader listens.
    if (m_chart) {
        for (int part : m_chart->TakeChangedParts())
            vcl::NotifyAccessible(EVENT_OBJECT_VALUECHANGE, m_form->HandleOrNull(),
                                  TMainForm::kChartObjectId, part);
    }
}

std::vector<PhaseReadout> Director::PhaseReadouts() const {
    std::vector<PhaseReadout> readouts;
    readouts.reserve(m_view.bars.size());
    for (const std::unique_ptr<KelvixBar>& bar : m_view.bars)
        readouts.push_back(bar->GetReadout());
    return readouts;
}

int Director::GetAccessiblePartCount() const {
    return m_chart ? 4 : 0;
}

std::shared_ptr<vcl::AccessibleNode> Director::GetAccessiblePart(int index) const {
    if (!m_chart)
        return nullptr;
    switch (index) {
    case 0:
        return m_view.closeButton->GetAccessibleNode();
    case 1:
        return m_view.modes.performanceRadio->GetAccessibleNode();
    case 2:
        return m_view.modes.powerSavingRadio->GetAccessibleNode();
    case 3:
        return m_chart;
    default:
        return nullptr;
    }
}

void Director::SetPhaseMode(int mode) {
    ShowPhaseMode(mode);
    // Whether the firmware took it is not known to the program; the view and the setting
    // follow the user's choice regardless.
    oc::SetItemValue(m_setup.phases->GetPort(), oc::ItemPhaseMode, static_cast<std::uint32_t>(mode),
                     kPhaseModeWriteExtra);
    m_setup.settings->SetMode(mode);
}

void Director::ShowPhaseMode(int mode) {
    const ModeControls& modes = m_view.modes;
    const bool performance = mode == PhaseModePerformance;
    gs::GsRadioButton* radio = performance ? modes.performanceRadio : modes.powerSavingRadio;
    gs::GsLabel* selected = performance ? modes.performanceLabel : modes.powerSavingLabel;
    gs::GsLabel* other = performance ? modes.powerSavingLabel : modes.performanceLabel;

    PaintCaption(selected, kSelectedCaption, kSelectedGlow);
    PaintCaption(other, kOtherCaption, kOtherGlow);
    radio->SetChecked(true);
    m_view.performanceItem->SetChecked(performance);
    m_view.powerSavingItem->SetChecked(!performance);
}

void Director::ShowMainWindow() {
    m_form->SetVisible(true);
    ForceForegroundWindow(m_form->GetHandle());
}

void Director::HideMainWindow() {
    m_form->SetVisible(false);
}

void Director::OnResume() {
    SetPhaseMode(m_setup.settings->GetMode());
    Poll();
}

void Director::OnCloseButtonClick(vcl::TObject*) {
    HideMainWindow();
}

void Director::OnTrayClick(vcl::TObject*) {
    if (!m_form->GetVisible())
        ShowMainWindow();
}

void Director::OnRunAtStartupClick(vcl::TObject*) {
    const bool on = !m_view.runAtStartupItem->GetChecked();
    m_view.runAtStartupItem->SetChecked(on);
    m_setup.settings->SetRunAtStartup(on);
}

void Director::OnExitClick(vcl::TObject*) {
    m_form->Close();
}

// Shown and polling go together, and the shadow with them.
void Director::OnMainFormShow(vcl::TObject*) {
    if (m_setup.shadow != nullptr)
        m_setup.shadow->SetVisible(true);
    m_form->PollingTimer->SetEnabled(true);
}

void Director::OnMainFormHide(vcl::TObject*) {
    if (m_setup.shadow != nullptr)
        m_setup.shadow->SetVisible(false);
    m_form->PollingTimer->SetEnabled(false);
}

// A radio button applies its mode even when it was checked already: the user asked again.
void Director::OnModeRadioClick(vcl::TObject* sender) {
    SetPhaseMode(sender == m_view.modes.performanceRadio ? PhaseModePerformance
                                                         : PhaseModePowerSaving);
}

// A caption applies its mode only when it is not the one shown.
void Director::OnModeLabelClick(vcl::TObject* sender) {
    const ModeControls& modes = m_view.modes;
    const bool performance = sender == modes.performanceLabel;
    gs::GsRadioButton* radio = performance ? modes.performanceRadio : modes.powerSavingRadio;
    if (radio->GetChecked())
        return;
    radio->SetChecked(true);
    SetPhaseMode(performance ? PhaseModePerformance : PhaseModePowerSaving);
}

// A mode chosen in the tray icon's menu: what a click on its radio button does, also while
// the window is hidden.
void Director::OnModeItemClick(vcl::TObject* sender) {
    SetPhaseMode(sender == m_view.performanceItem ? PhaseModePerformance : PhaseModePowerSaving);
}
