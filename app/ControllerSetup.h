#pragma once
// What the controller works with, chosen by the program entry and handed down through the
// main form: the phase monitor library over the firmware the entry chose, the settings,
// where the pictures come from, and the tray icon's tip (it says when the board is
// simulated).

#include "Oc/PtmLib.h"
#include "app/Settings.h"
#include "gui/widget/PictureSource.h"

#include <string>

struct ControllerSetup {
    oc::PtmLib* phases = nullptr;
    Settings* settings = nullptr;
    gs::PictureSource pictures;
    std::string trayTip = "K.Velta";
};
