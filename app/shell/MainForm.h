#pragma once
// TMainForm: the program's main window and its mailbox. It is made as designed (a
// borderless 909 x 472 form with its background image, labels, the three background
// holders, two timers and the tray icon's popup menu), then Start hands over to the controller or
// to the warning path. Commands from other processes, a second start and the system's power notices
// arrive here as window messages; a close request for the application window and the registered
// broadcast message are caught before dispatch by the application hook. Everything beyond starting
// and receiving is the controller's (Director).

#include "app/shell/ControllerSetup.h"
#include "app/shell/StartDecisions.h"

#include "gui/widget/LayoutSize.h"
#include "gui/widget/PictureSource.h"
#include "vcl/core/DisplayScale.h"
#include "vcl/win/Form.h"
#include "vcl/win/Image.h"
#include "vcl/win/Label.h"
#include "vcl/win/Menu.h"
#include "vcl/win/Timer.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class Director;
class TWarnForm;

// The text of the warning dialog when the firmware has the feature disabled.
constexpr char kFeatureDisabledWarning[] =
    "The utility can not run because K.Velta is disabled in the BIOS setting.";
// The text when the service library or the device refuses the program: the firmware may
// well have the feature on, and the setup would be the wrong place to look.
constexpr char kAccessDeniedWarning[] =
    "K.Velta needs administrator rights to read the board's firmware. Start it as "
    "administrator.";
// The text when the service library or the device is not there (another board, or a driver
// not installed): nothing in the firmware setup would help; the probe tells where it looked.
constexpr char kFirmwareMissingWarning[] =
    "K.Velta can not run: the firmware's service library or device was not found (is its "
    "driver installed?). kvelta-probe.exe beside K.Velta tells where it looked.";

class TMainForm : public vcl::TForm {
public:
    explicit TMainForm(vcl::TComponent* owner);
    ~TMainForm() override;

    const char* ClassName() const override { return "TMainForm"; }

    // What the controller works with (the shadow that follows this form among it); the
    // program entry sets it before Start.
    void SetControllerSetup(const ControllerSetup& setup) { m_setup = setup; }
    // The controller Start made, or null.
    const Director* GetController() const { return m_director.get(); }
    // Makes the dialog that shows the warning when the feature is disabled (and its
    // shadow), owned by the application; the program entry sets it before Start. Called
    // only on the warning path: no other start needs the dialog's windows and pictures.
    using WarnFormMaker = std::function<TWarnForm*()>;
    void SetWarnFormMaker(WarnFormMaker makeWarnForm) { m_makeWarnForm = std::move(makeWarnForm); }

    // Called once the main form and its shadow exist. Enabled: the controller builds the
    // view, applies the stored mode and polls once, and the polling timer runs when the
    // window shows at the loop's start (not on a background start); a failure on the way
    // leaves the controller unready and goes on to the caller. Disabled: a background start
    // closes the form at once; a normal one makes the warning dialog and its shadow 300 ms
    // into the message loop and shows the warning, which names what stops the program
    // (ChooseWarning), then closes the form.
    void Start(bool background, bool enabled, Warning warning);

    // Puts the layout's background picture (a 24-bit bitmap of the executable, 347 high and
    // 800, 680 or 415 wide) into Background, which takes its size. The holders LargeBk,
    // MediumBk and SmallBk stand for the three pictures; only the one a start shows is
    // ever loaded, and only into Background. At another display scale the picture is the
    // PNG file of that scale's set (background_large.png, ...) of the picture source.
    void LoadBackground(gs::LayoutSize layout, const gs::PictureSource& pictures);
    // Places the designed labels (the average labels and PhaseTitle, at the left given for
    // it) and sizes their fonts for the display scale; at 100 % they stay as designed.
    void PlaceDesignedLabels(const vcl::TDisplayScale& scale, int phaseTitleLeft);

    // The parts of the form as designed that the controller works on. The others (the
    // average labels, the three background holders, the warning timer) are the form's own.
    vcl::TImage* Background = nullptr;
    vcl::TLabel* PhaseTitle = nullptr;
    vcl::TTimer* PollingTimer = nullptr;
    vcl::TPopupMenu* PopupMenu = nullptr;
    // The two phase modes, the current one checked, then a separator, then:
    vcl::TMenuItem* PerformanceModeItem = nullptr; // "Surgent Phase Performance Mode"
    vcl::TMenuItem* PowerSavingModeItem = nullptr; // "Power Saving Mode"
    vcl::TMenuItem* MenuItem0 = nullptr;           // "Run at system startup"
    vcl::TMenuItem* MenuItem1 = nullptr;           // "Exit"

    // The object id under which the form answers screen readers for its chart of phase
    // temperatures, which has no window of its own.
    static constexpr LONG kChartObjectId = 1;

    // The main window as screen readers know it: "K.Velta", with the close button, the two
    // mode buttons and the chart of phases, in reading order, once the controller's view
    // is complete.
    int GetAccessibleChildCount() const override;
    std::shared_ptr<vcl::AccessibleNode> GetAccessibleChild(int index) const override;
    // Escape hides the window to the notification area, as the close button does.
    bool DialogKey(WORD key) override;

protected:
    void Dispatch(vcl::TMessage& message) override;
    std::shared_ptr<vcl::AccessibleNode> AccessibleNodeForObject(LONG objectId) override;
    // Passed to the controller once it is ready; before, the window only takes the
    // rectangle and the system scales its size.
    void DpiChanged(int dpi, const vcl::TRect& suggested) override;
    bool GetSizeForDpi(int dpi, vcl::TPoint& windowSize) override;

private:
    void CreateDesignedMembers();
    vcl::TLabel* CreateLabel(const char* name, const char* caption, vcl::TColor color, int left,
                             int top, bool bold);
    vcl::TImage* CreateImage(const char* name, int left, int top);

    void PollingTimerTimer(vcl::TObject* sender);
    void WarningTimerTimer(vcl::TObject* sender);
    // The application's OnMessage: sees each queued message before it is dispatched.
    void ApplicationMessage(MSG& msg, bool& handled);
    void FollowWithShadow();
    // The controller once it has built the view and connected its events; null before,
    // on the warning path and for good after building the view failed. The one place the
    // form's commands ask whether there is a controller to pass them to.
    Director* ReadyController() const;

    vcl::TTimer* WarningTimer = nullptr;
    // The designed labels with their places at 96 DPI.
    struct DesignedLabel {
        vcl::TLabel* label;
        vcl::TPoint at;
    };
    std::vector<DesignedLabel> m_designedLabels;
    // RegisterWindowMessageA's id for the broadcast message; 0 when that failed.
    unsigned m_broadcastMessage = 0;
    ControllerSetup m_setup;
    WarnFormMaker m_makeWarnForm;
    // The warning dialog once the warning path has made it (owned by the application).
    TWarnForm* m_warnForm = nullptr;
    // Made by Start when the feature is enabled; it lives as long as the form, whose
    // controls it works on, and is kept even when building the view failed.
    std::unique_ptr<Director> m_director;
    const char* m_warning = kFeatureDisabledWarning;
};
