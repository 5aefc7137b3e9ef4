// The view assembly: the controller's Initialize has it fit the main window to the board
// once, before the message loop starts, and gets back what it made.

#include "app/shell/MainView.h"

#include "app/monitor/LayoutGeometry.h"
#include "app/monitor/ViewBuilder.h"
#include "app/shell/MainForm.h"
#include "app/shell/WindowPlacement.h"
#include "gui/graphics/image.h"
#include "gui/widget/LayoutSize.h"
#include "vcl/win/Screen.h"

namespace {

// The tray icon's popup menu opens when the right mouse button is released on the icon.
constexpr std::uint8_t kRightButtonReleased = 6;

// Bars numbered 1 to N from the left, spread evenly over the layout's bar row. Which phase
// each one shows is decided at every poll.
std::vector<std::unique_ptr<KelvixBar>> CreateBars(TMainForm& form, const ControllerSetup& setup) {
    const oc::PtmLib& phases = *setup.phases;
    const int count = phases.GetPhaseCount();
    const int phasesPerGroup = phases.GetPhasesPerGroup();
    const int rowRight = GetLayoutGeometry(gs::ChooseLayout(count, phasesPerGroup)).barRowRight;

    std::vector<std::unique_ptr<KelvixBar>> bars;
    if (count <= 0)
        return bars;
    bars.reserve(static_cast<std::size_t>(count));
    const std::shared_ptr<const BarPicture> picture =
        LoadBarPicture(setup.pictures, phasesPerGroup);
    for (int slot = 0; slot < count; ++slot) {
        auto bar = std::make_unique<KelvixBar>(&form, slot + 1, picture);
        bar->SetLeft(GetBarLeft(slot, count, rowRight));
        bar->SetTop(kBarTop);
        bars.push_back(std::move(bar));
    }
    return bars;
}

// Pictures that never change once made are blended into the background once, in the order
// they lie over it, as their controls would blend them at every paint, and let go: the
// controls stay where they are, with nothing left to draw. Nothing else lies between the
// background and these pictures.
void FlattenIntoBackground(vcl::TBitmap* background,
                           std::initializer_list<gs::GsImage*> decorations) {
    for (gs::GsImage* image : decorations) {
        vcl::TBitmap* picture = image->GetPicture()->GetBitmap();
        if (picture->Empty() || picture->GetPixelFormat() != vcl::pf32bit ||
            !image->GetAlphaChannel())
            continue;
        gs::BlendLayerClipped(
            background,
            vcl::Bounds(image->GetLeft(), image->GetTop(), image->GetWidth(), image->GetHeight()),
            picture, vcl::TPoint{0, 0}, 255);
        image->GetPicture()->SetBitmap(nullptr);
    }
}

} // namespace

MainView AssembleView(TMainForm& form, const ControllerSetup& setup,
                      gs::TLayeredFormMaker& formMaker) {
    const oc::PtmLib& phases = *setup.phases;
    const gs::LayoutSize layout =
        gs::ChooseLayout(phases.GetPhaseCount(), phases.GetPhasesPerGroup());

    form.LoadBackground(layout);
    form.PhaseTitle->SetLeft(GetLayoutGeometry(layout).phaseTitleLeft);

    formMaker.Attach(form.Background);

    const vcl::TPoint place =
        PlaceInWorkArea(form.GetWidth(), form.GetHeight(), vcl::Screen->GetWidth(),
                        vcl::Screen->GetHeight(), vcl::Screen->GetWorkAreaRect());
    // One move, which the shadow follows once.
    form.SetBounds(place.x, place.y, form.GetWidth(), form.GetHeight());
    vcl::TBitmap* background = form.Background->GetPicture()->GetBitmap();
    ViewBuilder builder(&form, background, layout, setup.pictures);

    MainView view;
    view.trayIcon = builder.CreateTrayIcon(setup.trayTip);
    view.trayIcon->SetPopupMenu(form.PopupMenu);
    view.trayIcon->SetPopupTrigger(kRightButtonReleased);

    view.runAtStartupItem = form.MenuItem0;
    view.exitItem = form.MenuItem1;
    view.runAtStartupItem->SetChecked(setup.settings->GetRunAtStartup());

    view.closeButton = builder.CreateCloseButton();

    // The decorations: the form owns them, and nothing changes them once they are made.
    gs::GsImage* const bigFigure = builder.CreateBigFigure();
    gs::GsImage* const tempPicture = builder.CreateTempPicture();
    gs::GsImage* const phasePicture = builder.CreatePhasePicture();

    builder.DrawScaleLines(background);
    FlattenIntoBackground(background, {bigFigure, tempPicture, phasePicture});

    view.modes = builder.CreateModeControls(GetModeControlPlaces(form.Background->GetWidth()));
    view.bars = CreateBars(form, setup);
    return view;
}
