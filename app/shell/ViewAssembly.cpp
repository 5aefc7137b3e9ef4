// The view assembly: the controller's Initialize fits the main window to the board once,
// before the message loop starts, and ends with the stored mode applied and the first
// readings on the bars.

#include "app/shell/DirectorImp.h"

#include "app/monitor/LayoutGeometry.h"
#include "app/monitor/ViewBuilder.h"
#include "app/shell/MainForm.h"
#include "app/shell/WindowPlacement.h"
#include "gui/widget/LayoutSize.h"
#include "vcl/win/Screen.h"

namespace {

// The tray icon's popup menu opens when the right mouse button is released on the icon.
constexpr std::uint8_t kRightButtonReleased = 6;

} // namespace

void DirectorImp::Initialize() {
    TMainForm& form = *m_form;
    const oc::PtmLib& phases = *m_setup.phases;
    const gs::LayoutSize layout =
        gs::ChooseLayout(phases.GetPhaseCount(), phases.GetPhasesPerGroup());

    form.LoadBackground(layout);
    form.PhaseTitle->SetLeft(GetLayoutGeometry(layout).phaseTitleLeft);

    m_formMaker->Attach(form.Background);

    const vcl::TPoint place =
        PlaceInWorkArea(form.GetWidth(), form.GetHeight(), vcl::Screen->GetWidth(),
                        vcl::Screen->GetHeight(), vcl::Screen->GetWorkAreaRect());
    form.SetLeft(place.x);
    form.SetTop(place.y);
    vcl::TBitmap* background = form.Background->GetPicture()->GetBitmap();
    ViewBuilder builder(&form, background, layout, m_setup.pictures);

    gs::TsTrayIcon* trayIcon = builder.CreateTrayIcon(m_setup.trayTip);
    trayIcon->SetPopupMenu(form.PopupMenu);
    trayIcon->SetOnClick(vcl::TNotifyEvent(this, &DirectorImp::OnTrayClick));
    trayIcon->SetPopupTrigger(kRightButtonReleased);

    form.MenuItem0->SetChecked(m_setup.settings->GetRunAtStartup());
    form.MenuItem0->SetOnClick(vcl::TNotifyEvent(this, &DirectorImp::OnRunAtStartupClick));
    form.MenuItem1->SetOnClick(vcl::TNotifyEvent(this, &DirectorImp::OnExitClick));

    gs::GsButton* closeButton = builder.CreateCloseButton();
    closeButton->SetOnClick(vcl::TNotifyEvent(this, &DirectorImp::OnCloseButtonClick));

    // The decorations: the form owns them, and nothing changes them once they are made.
    builder.CreateBigFigure();
    builder.CreateTempPicture();
    builder.CreatePhasePicture();

    builder.DrawScaleLines(background);

    const ModeControlPlaces places = GetModeControlPlaces(form.Background->GetWidth());
    form.m_performanceRadio =
        builder.CreateModeRadioButton(places.performanceRadio.x, places.performanceRadio.y);
    form.m_powerSavingRadio =
        builder.CreateModeRadioButton(places.powerSavingRadio.x, places.powerSavingRadio.y);
    form.m_performanceLabel =
        builder.CreateModeLabel(places.performanceLabel.x, places.performanceLabel.y);
    form.m_performanceLabel->SetCaption("Surgent Phase Performance Mode");
    form.m_powerSavingLabel =
        builder.CreateModeLabel(places.powerSavingLabel.x, places.powerSavingLabel.y);
    form.m_powerSavingLabel->SetCaption("Power Saving Mode");

    const vcl::TNotifyEvent labelClick(this, &DirectorImp::OnModeLabelClick);
    const vcl::TNotifyEvent radioClick(this, &DirectorImp::OnModeRadioClick);
    form.m_performanceLabel->SetOnClick(labelClick);
    form.m_powerSavingLabel->SetOnClick(labelClick);
    form.m_performanceRadio->SetOnClick(radioClick);
    form.m_powerSavingRadio->SetOnClick(radioClick);

    CreateBars();

    form.SetOnShow(vcl::TNotifyEvent(this, &DirectorImp::OnMainFormShow));
    form.SetOnHide(vcl::TNotifyEvent(this, &DirectorImp::OnMainFormHide));

    SetPhaseMode(m_setup.settings->GetMode());
    Poll();
    m_ready = true;
}

// Bars numbered 1 to N from the left, spread evenly over the layout's bar row. Which phase
// each one shows is decided at every poll.
void DirectorImp::CreateBars() {
    const oc::PtmLib& phases = *m_setup.phases;
    const int count = phases.GetPhaseCount();
    const int phasesPerGroup = phases.GetPhasesPerGroup();
    const int rowRight = GetLayoutGeometry(gs::ChooseLayout(count, phasesPerGroup)).barRowRight;

    m_bars.clear();
    if (count <= 0)
        return;
    m_bars.reserve(static_cast<std::size_t>(count));
    const std::shared_ptr<const BarPicture> picture =
        LoadBarPicture(m_setup.pictures, phasesPerGroup);
    for (int slot = 0; slot < count; ++slot) {
        auto bar = std::make_unique<KelvixBar>(m_form, slot + 1, picture);
        bar->SetLeft(GetBarLeft(slot, count, rowRight));
        bar->SetTop(kBarTop);
        m_bars.push_back(std::move(bar));
    }
}
