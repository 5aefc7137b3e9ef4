// The view assembly: the controller's Initialize has it fit the main window to the board
// once, before the message loop starts, and gets back what it made.

#include "app/shell/MainView.h"

#include "app/monitor/LayoutGeometry.h"
#include "app/monitor/ViewBuilder.h"
#include "app/shell/MainForm.h"
#include "app/shell/WindowPlacement.h"
#include "gui/widget/LayoutSize.h"
#include "vcl/win/Screen.h"

namespace {

// The tray icon's popup menu opens when the right mouse button is released on the icon.
constexpr std::uint8_t kRightButtonReleased = 6;

// Bars numbered 1 to N from the left, spread evenly over the layout's bar row. Which phase
// each one shows is decided at every poll.
std::vector<std::unique_ptr<KelvixBar>> CreateBars(TMainForm& form, const ControllerSetup& setup,
                                                   const gs::PictureSource& pictures) {
    const oc::PtmLib& phases = *setup.phases;
    const int count = phases.GetPhaseCount();
    const int phasesPerGroup = phases.GetPhasesPerGroup();
    const int rowRight = GetLayoutGeometry(gs::ChooseLayout(count, phasesPerGroup)).barRowRight;

    std::vector<std::unique_ptr<KelvixBar>> bars;
    if (count <= 0)
        return bars;
    bars.reserve(static_cast<std::size_t>(count));
    const std::shared_ptr<const BarPicture> picture = LoadBarPicture(pictures, phasesPerGroup);
    const vcl::TDisplayScale& scale = pictures.scale;
    for (int slot = 0; slot < count; ++slot) {
        auto bar = std::make_unique<KelvixBar>(&form, slot + 1, picture);
        bar->SetLeft(scale.Scale(GetBarLeft(slot, count, rowRight)));
        bar->SetTop(scale.Scale(kBarTop));
        bars.push_back(std::move(bar));
    }
    return bars;
}

} // namespace

MainView AssembleView(TMainForm& form, const ControllerSetup& setup,
                      gs::TLayeredFormMaker& formMaker) {
    const oc::PtmLib& phases = *setup.phases;
    const gs::LayoutSize layout =
        gs::ChooseLayout(phases.GetPhaseCount(), phases.GetPhasesPerGroup());
    const LayoutGeometry geometry = GetLayoutGeometry(layout);

    // The window is drawn for the picture set nearest to its monitor's DPI; everything
    // below is placed from 96-DPI places through the pictures' scale.
    const gs::PictureSource pictures =
        setup.pictures.AtScale(vcl::TDisplayScale::ForDpi(form.GetDpi()));
    form.LoadBackground(layout, pictures);
    form.PlaceDesignedLabels(pictures.scale, geometry.phaseTitleLeft);

    formMaker.Attach(form.Background);

    const vcl::TPoint place =
        PlaceInWorkArea(form.GetWidth(), form.GetHeight(), vcl::Screen->GetWidth(),
                        vcl::Screen->GetHeight(), vcl::Screen->GetWorkAreaRect());
    form.SetLeft(place.x);
    form.SetTop(place.y);
    vcl::TBitmap* background = form.Background->GetPicture()->GetBitmap();
    ViewBuilder builder(&form, background, layout, pictures);

    MainView view;
    view.trayIcon = builder.CreateTrayIcon(setup.trayTip);
    view.trayIcon->SetPopupMenu(form.PopupMenu);
    view.trayIcon->SetPopupTrigger(kRightButtonReleased);

    view.runAtStartupItem = form.MenuItem0;
    view.exitItem = form.MenuItem1;
    view.runAtStartupItem->SetChecked(setup.settings->GetRunAtStartup());

    view.closeButton = builder.CreateCloseButton();

    // The decorations: the form owns them, and nothing changes them once they are made.
    builder.CreateBigFigure();
    builder.CreateTempPicture();
    builder.CreatePhasePicture();

    builder.DrawScaleLines(background);

    view.modes = builder.CreateModeControls(GetModeControlPlaces(geometry.backgroundWidth));
    view.bars = CreateBars(form, setup, pictures);
    view.scale = pictures.scale;
    return view;
}
