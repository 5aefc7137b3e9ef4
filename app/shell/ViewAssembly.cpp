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

gs::LayoutSize BoardLayout(const ControllerSetup& setup) {
    return gs::ChooseLayout(setup.phases->GetPhaseCount(), setup.phases->GetPhasesPerGroup());
}

// The background and the designed labels for the pictures' scale; the form's picture takes
// the background's size.
void LoadScaledBackground(TMainForm& form, gs::LayoutSize layout,
                          const gs::PictureSource& pictures) {
    form.LoadBackground(layout, pictures);
    form.PlaceDesignedLabels(pictures.scale, GetLayoutGeometry(layout).phaseTitleLeft);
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

// Everything drawn from the scale's pictures on the background: the close button, the
// decorations, the scale lines, the mode controls and the bars.
void BuildDrawnParts(TMainForm& form, const ControllerSetup& setup, gs::LayoutSize layout,
                     const gs::PictureSource& pictures, MainView& view) {
    vcl::TBitmap* background = form.Background->GetPicture()->GetBitmap();
    ViewBuilder builder(&form, background, layout, pictures);
    view.closeButton = builder.CreateCloseButton();

    // The decorations: the form owns them, and nothing changes them once they are made.
    gs::GsImage* const bigFigure = builder.CreateBigFigure();
    gs::GsImage* const tempPicture = builder.CreateTempPicture();
    gs::GsImage* const phasePicture = builder.CreatePhasePicture();
    view.decorations = {bigFigure, tempPicture, phasePicture};

    builder.DrawScaleLines(background);
    FlattenIntoBackground(background, {bigFigure, tempPicture, phasePicture});

    view.modes =
        builder.CreateModeControls(GetModeControlPlaces(GetLayoutGeometry(layout).backgroundWidth));
    // Tab and Shift+Tab walk the close button and the mode pair, one stop.
    view.closeButton->SetTabStop(true);
    view.modes.performanceRadio->SetTabStop(true);
    view.modes.powerSavingRadio->SetTabStop(true);
    view.modes.performanceRadio->SetAccessibleName(view.modes.performanceLabel->GetCaption());
    view.modes.powerSavingRadio->SetAccessibleName(view.modes.powerSavingLabel->GetCaption());
    view.bars = CreateBars(form, setup, pictures);
    view.scale = pictures.scale;
}

} // namespace

MainView AssembleView(TMainForm& form, const ControllerSetup& setup,
                      gs::TLayeredFormMaker& formMaker) {
    const gs::LayoutSize layout = BoardLayout(setup);
    // The window is drawn for the picture set nearest to its monitor's DPI (the window is
    // made now, on the monitor it opens on); everything below is placed from 96-DPI places
    // through the pictures' scale.
    form.GetHandle();
    const gs::PictureSource pictures =
        setup.pictures.AtScale(vcl::TDisplayScale::ForDpi(form.GetDpi()));
    LoadScaledBackground(form, layout, pictures);

    formMaker.Attach(form.Background);

    const vcl::TPoint place =
        PlaceInWorkArea(form.GetWidth(), form.GetHeight(), vcl::Screen->GetWidth(),
                        vcl::Screen->GetHeight(), vcl::Screen->GetWorkAreaRect());
    // One move, which the shadow follows once.
    form.SetBounds(place.x, place.y, form.GetWidth(), form.GetHeight());

    MainView view;
    view.trayIcon = ViewBuilder(&form, form.Background->GetPicture()->GetBitmap(), layout, pictures)
                        .CreateTrayIcon(setup.trayTip);
    view.trayIcon->SetPopupMenu(form.PopupMenu);
    view.trayIcon->SetPopupTrigger(kRightButtonReleased);

    view.performanceItem = form.PerformanceModeItem;
    view.powerSavingItem = form.PowerSavingModeItem;
    view.runAtStartupItem = form.MenuItem0;
    view.exitItem = form.MenuItem1;
    view.runAtStartupItem->SetChecked(setup.settings->GetRunAtStartup());

    BuildDrawnParts(form, setup, layout, pictures, view);
    return view;
}

void RescaleView(TMainForm& form, const ControllerSetup& setup, const vcl::TDisplayScale& scale,
                 MainView& view) {
    // The parts drawn for the old scale go; the form owned them, nobody else keeps them.
    for (const auto& bar : view.bars) {
        delete bar->GetImage();
        delete bar->GetLabel();
    }
    view.bars.clear();
    for (vcl::TControl* control : std::initializer_list<vcl::TControl*>{
             view.closeButton, view.modes.performanceRadio, view.modes.powerSavingRadio,
             view.modes.performanceLabel, view.modes.powerSavingLabel})
        delete control;
    for (vcl::TControl* decoration : view.decorations)
        delete decoration;
    view.closeButton = nullptr;
    view.modes = {};
    view.decorations.clear();

    const gs::LayoutSize layout = BoardLayout(setup);
    const gs::PictureSource pictures = setup.pictures.AtScale(scale);
    LoadScaledBackground(form, layout, pictures);
    // The form maker sized the form once, when it attached; a new picture sets it anew.
    form.SetClientSize(form.Background->GetWidth(), form.Background->GetHeight());
    BuildDrawnParts(form, setup, layout, pictures, view);
}

vcl::TPoint GetViewSizeForDpi(const ControllerSetup& setup, int dpi) {
    const vcl::TDisplayScale scale = vcl::TDisplayScale::ForDpi(dpi);
    return {scale.Scale(GetLayoutGeometry(BoardLayout(setup)).backgroundWidth),
            scale.Scale(kBackgroundHeight)};
}
