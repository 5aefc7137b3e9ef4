#pragma once
// MainView: what the view assembly made on the main window and hands to the controller, the
// parts the controller works on or connects. Every control belongs to the main form; only
// the bars' list is owned here (the bars' image and label belong to the form too).
//
//   MainView view = AssembleView(form, setup, formMaker);   // may throw; connects nothing

#include "app/monitor/KelvixBar.h"
#include "app/monitor/ViewBuilder.h"
#include "app/shell/ControllerSetup.h"
#include "gui/widget/LayeredFormMaker.h"
#include "vcl/win/Menu.h"

#include <memory>
#include <vector>

class TMainForm;

struct MainView {
    gs::TsTrayIcon* trayIcon = nullptr;
    gs::GsButton* closeButton = nullptr;
    vcl::TMenuItem* performanceItem = nullptr;  // the form's PerformanceModeItem
    vcl::TMenuItem* powerSavingItem = nullptr;  // the form's PowerSavingModeItem
    vcl::TMenuItem* runAtStartupItem = nullptr; // the form's MenuItem0
    vcl::TMenuItem* exitItem = nullptr;         // the form's MenuItem1
    ModeControls modes;
    // The big figure, the thermometer and the phase picture: nothing works on them once
    // made, but a new scale replaces them.
    std::vector<vcl::TControl*> decorations;
    // Slot 0 is the leftmost bar.
    std::vector<std::unique_ptr<KelvixBar>> bars;
    // What the view is drawn for.
    vcl::TDisplayScale scale;
};

// Fits the main window to the board: the layout's background, the form maker attached to
// it, the window centred in the work area, the tray icon (with its popup menu), the close
// button, the decorations, the scale lines, the mode controls and one bar per phase. The
// run-at-startup item gets its check mark from the settings. The close button and the mode
// pair are the window's tab stops, the mode buttons named after their captions for screen
// readers. No event of any part is connected here; a picture that cannot be loaded raises
// out of it.
MainView AssembleView(TMainForm& form, const ControllerSetup& setup,
                      gs::TLayeredFormMaker& formMaker);

// Draws the view for another display scale: the parts drawn from pictures (background,
// close button, decorations, scale lines, mode controls, bars) are made again from that
// scale's set and the old ones freed; the form takes the new background's size. The tray
// icon, the menu and the form maker stay. Nothing is connected here.
void RescaleView(TMainForm& form, const ControllerSetup& setup, const vcl::TDisplayScale& scale,
                 MainView& view);

// The window size the view takes at a DPI: the layout's background at the set nearest to it.
vcl::TPoint GetViewSizeForDpi(const ControllerSetup& setup, int dpi);
