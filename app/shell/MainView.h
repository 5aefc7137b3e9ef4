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
    vcl::TMenuItem* runAtStartupItem = nullptr; // the form's MenuItem0
    vcl::TMenuItem* exitItem = nullptr;         // the form's MenuItem1
    ModeControls modes;
    // Slot 0 is the leftmost bar.
    std::vector<std::unique_ptr<KelvixBar>> bars;
};

// Fits the main window to the board: the layout's background, the form maker attached to
// it, the window centred in the work area, the tray icon (with its popup menu), the close
// button, the decorations, the scale lines, the mode controls and one bar per phase. The
// run-at-startup item gets its check mark from the settings. No event of any part is
// connected here; a picture that cannot be loaded raises out of it.
MainView AssembleView(TMainForm& form, const ControllerSetup& setup,
                      gs::TLayeredFormMaker& formMaker);
