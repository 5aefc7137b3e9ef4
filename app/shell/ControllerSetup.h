#pragma once
// What the controller works with, chosen by the program entry and handed down through the
// main form: the phase monitor library over the firmware the entry chose, the settings,
// where the pictures come from, the main window's drop shadow and the tray icon's tip (it
// says when the board is simulated). None of it is owned here: the entry made it and frees
// it after the forms.

#include "Oc/PtmLib.h"
#include "app/shell/Settings.h"
#include "gui/widget/PictureSource.h"
#include "gui/widget/ShadowForm.h"

#include <string>

struct ControllerSetup {
    oc::PtmLib* phases = nullptr;
    Settings* settings = nullptr;
    gs::PictureSource pictures;
    // Follows the main form, is shown and hidden with it, and is drawn for its scale.
    gs::TDropShadowForm* shadow = nullptr;
    std::string trayTip = "K.Velta";
};
