#pragma once
// Director: the controller the main form forwards to once the firmware reports the feature
// enabled. A thin front over DirectorImp, which does the work.

#include "app/shell/ControllerSetup.h"

#include <memory>

class DirectorImp;
class TMainForm;

class Director {
public:
    // The controller of this main form (not owned), over what the program entry chose.
    Director(TMainForm* form, const ControllerSetup& setup);
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // Builds the view, applies the stored mode and shows the first readings. Once. Until it
    // has returned, and for good when it failed, the controller is not ready: its controls'
    // events do nothing and the main form passes it no command.
    void Initialize();
    bool IsReady() const;
    // One polling tick.
    void Poll();
    // Shows the main window and brings it to the front.
    void ShowMainWindow();
    // Hides the main window; the program goes on in the notification area.
    void HideMainWindow();
    // After a resume from sleep: the stored mode again, and fresh readings at once.
    void OnResume();

private:
    std::unique_ptr<DirectorImp> m_impl;
};
