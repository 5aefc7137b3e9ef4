#include "app/shell/MainForm.h"

#include "app/shell/Director.h"
#include "app/shell/ForegroundWindow.h"
#include "app/shell/MessageFilter.h"
#include "app/shell/StartDecisions.h"
#include "app/shell/WarnForm.h"
#include "app/shell/WindowCommand.h"
#include "layout/Layout.h"
#include "vcl/win/Application.h"
#include "vcl/win/BitmapResource.h"

#include <exception>

namespace {

constexpr vcl::TColor Rgb(int r, int g, int b) {
    return (vcl::RGB)(r, g, b);
}

constexpr vcl::TColor kAverageColor = Rgb(40, 255, 213);
constexpr vcl::TColor kTitleColor = Rgb(207, 207, 207);
constexpr unsigned kPollingIntervalMs = 3000;
constexpr unsigned kWarningDelayMs = 300;

} // namespace

TMainForm::TMainForm(vcl::TComponent* owner) : TForm(owner) {
    CreateDesignedMembers();

    // The background covers the whole window: nothing to erase before painting.
    SetDoubleBuffered(true);
    SetControlStyle(GetControlStyle().Include(vcl::csOpaque));

    m_broadcastMessage = RegisterWindowMessageA(kBroadcastMessageName);
    vcl::Application->SetOnMessage(vcl::TMessageEvent(this, &TMainForm::ApplicationMessage));

    // A second start may run at a lower integrity level than the first; its wake-up and
    // the broadcast must still get through. Nothing else from below is let in.
    if (m_broadcastMessage != 0)
        AllowMessageFromLowerIntegrity(m_broadcastMessage);
    AllowMessageFromLowerIntegrity(kWakeMessage);
}

TMainForm::~TMainForm() {
    // The controller goes before the form's parts it worked on; nothing may call it on the
    // way out.
    SetOnShow({});
    SetOnHide({});
    m_director.reset();
    // The hook names this form; the application outlives it.
    if (vcl::Application->GetOnMessage() ==
        vcl::TMessageEvent(this, &TMainForm::ApplicationMessage))
        vcl::Application->SetOnMessage({});
}

void TMainForm::CreateDesignedMembers() {
    SetName("MainForm");
    SetCaption("K.Velta");
    SetBorderStyle(vcl::bsNone);
    SetScaled(false);
    SetClientWidth(909);
    SetClientHeight(472);
    GetFont()->SetName("MS Sans Serif");
    GetFont()->SetHeight(-layout::kFormFontHeight);

    // The parts the form alone holds are made in their designed order too, and found by
    // their names.
    Background = CreateImage("Background", 0, 0);
    Background->SetVisible(true);
    CreateLabel("AvgSymble", "AVG.", kAverageColor, layout::kAvgSymbolAt.x, layout::kAvgSymbolAt.y,
                true);
    CreateLabel("AvgLabel", "AVG:", kAverageColor, layout::kAvgLabelAt.x, layout::kAvgLabelAt.y,
                true);
    CreateLabel("AverageTemp", "Average Temperature", kTitleColor, layout::kAverageTempAt.x,
                layout::kAverageTempAt.y, false);
    // Designed at 716; the view assembly moves it to the layout's place.
    PhaseTitle =
        CreateLabel("PhaseTitle", "(Phase)", kTitleColor, 716, layout::kPhaseTitleTop, false);
    CreateImage("MediumBk", 512, 392);
    CreateImage("SmallBk", 584, 392);

    PollingTimer = new vcl::TTimer(this);
    PollingTimer->SetName("PollingTimer");
    PollingTimer->SetEnabled(false);
    PollingTimer->SetInterval(kPollingIntervalMs);
    PollingTimer->SetOnTimer(vcl::TNotifyEvent(this, &TMainForm::PollingTimerTimer));

    WarningTimer = new vcl::TTimer(this);
    WarningTimer->SetName("WarningTimer");
    WarningTimer->SetEnabled(false);
    WarningTimer->SetInterval(kWarningDelayMs);
    WarningTimer->SetOnTimer(vcl::TNotifyEvent(this, &TMainForm::WarningTimerTimer));

    // Below the visible background, and never shown: a holder like the other two.
    CreateImage("LargeBk", 448, 392);

    // The items come after the menu, so that they go first when the form frees its parts
    // and leave the menu with no item to free twice.
    PopupMenu = new vcl::TPopupMenu(this);
    PopupMenu->SetName("PopupMenu");
    PerformanceModeItem = new vcl::TMenuItem(this);
    PerformanceModeItem->SetName("PerformanceModeItem");
    PerformanceModeItem->SetCaption("Surgent Phase Performance Mode");
    PerformanceModeItem->SetRadioItem(true);
    PopupMenu->GetItems()->Add(PerformanceModeItem);
    PowerSavingModeItem = new vcl::TMenuItem(this);
    PowerSavingModeItem->SetName("PowerSavingModeItem");
    PowerSavingModeItem->SetCaption("Power Saving Mode");
    PowerSavingModeItem->SetRadioItem(true);
    PopupMenu->GetItems()->Add(PowerSavingModeItem);
    auto* separator = new vcl::TMenuItem(this);
    separator->SetName("ModeSeparator");
    separator->SetCaption("-");
    PopupMenu->GetItems()->Add(separator);
    MenuItem0 = new vcl::TMenuItem(this);
    MenuItem0->SetName("MenuItem0");
    MenuItem0->SetCaption("Run at system startup");
    PopupMenu->GetItems()->Add(MenuItem0);
    MenuItem1 = new vcl::TMenuItem(this);
    MenuItem1->SetName("MenuItem1");
    MenuItem1->SetCaption("Exit");
    PopupMenu->GetItems()->Add(MenuItem1);
}

vcl::TLabel* TMainForm::CreateLabel(const char* name, const char* caption, vcl::TColor color,
                                    int left, int top, bool bold) {
    auto* label = new vcl::TLabel(this);
    label->SetName(name);
    label->SetParent(this);
    label->SetTransparent(true);
    label->GetFont()->SetName("MS Sans Serif");
    label->GetFont()->SetHeight(-layout::kFormFontHeight);
    label->GetFont()->SetColor(color);
    if (bold)
        label->GetFont()->SetStyle(label->GetFont()->GetStyle().Include(vcl::fsBold));
    label->SetCaption(caption);
    label->SetLeft(left);
    label->SetTop(top);
    m_designedLabels.push_back({label, {left, top}});
    return label;
}

vcl::TImage* TMainForm::CreateImage(const char* name, int left, int top) {
    auto* image = new vcl::TImage(this);
    image->SetName(name);
    image->SetVisible(false);
    image->SetParent(this);
    image->SetLeft(left);
    image->SetTop(top);
    image->SetAutoSize(true);
    return image;
}

void TMainForm::LoadBackground(gs::LayoutSize layout, const gs::PictureSource& pictures) {
    struct Background {
        const char* resource; // at 100 %, in the executable
        const char* file;     // at the other scales, in their picture sets
    };
    Background picture = {"BG_SMALL", "background_small.png"};
    if (layout == gs::LayoutSize::Large)
        picture = {"BG_LARGE", "background_large.png"};
    else if (layout == gs::LayoutSize::Medium)
        picture = {"BG_MEDIUM", "background_medium.png"};
    vcl::TBitmap* bitmap = this->Background->GetPicture()->GetBitmap();
    if (pictures.scale.IsDesign()) {
        vcl::LoadBitmapResource(bitmap, GetModuleHandleA(nullptr), picture.resource);
        return;
    }
    pictures.Load(picture.file, *bitmap);
    // Opaque like the embedded pictures; the form maker reads its colour key from it.
    bitmap->SetPixelFormat(vcl::pf24bit);
}

void TMainForm::PlaceDesignedLabels(const vcl::TDisplayScale& scale, int phaseTitleLeft) {
    for (const DesignedLabel& designed : m_designedLabels) {
        const int left = designed.label == PhaseTitle ? phaseTitleLeft : designed.at.x;
        designed.label->GetFont()->SetHeight(-scale.Scale(layout::kFormFontHeight));
        designed.label->SetLeft(scale.Scale(left));
        designed.label->SetTop(scale.Scale(designed.at.y));
    }
}

void TMainForm::Start(bool background, bool enabled, Warning warning) {
    switch (ChooseStartOutcome(background, enabled)) {
    case StartOutcome::RunController:
        // Kept even when building the view fails: it holds what the view assembly attached
        // so far. Unready, it has connected nothing; the error goes on to the program entry.
        m_director = std::make_unique<Director>(this, m_setup);
        m_director->Initialize();
        PollingTimer->SetEnabled(ShowsMainFormAtStart(background, enabled));
        break;
    case StartOutcome::EndSilently:
        Close();
        break;
    case StartOutcome::ShowWarning:
        m_warning = warning == Warning::AccessDenied      ? kAccessDeniedWarning
                    : warning == Warning::FirmwareMissing ? kFirmwareMissingWarning
                                                          : kFeatureDisabledWarning;
        WarningTimer->SetEnabled(true);
        break;
    }
}

int TMainForm::GetAccessibleChildCount() const {
    Director* controller = ReadyController();
    return controller != nullptr ? controller->GetAccessiblePartCount() : 0;
}

std::shared_ptr<vcl::AccessibleNode> TMainForm::GetAccessibleChild(int index) const {
    Director* controller = ReadyController();
    return controller != nullptr ? controller->GetAccessiblePart(index) : nullptr;
}

std::shared_ptr<vcl::AccessibleNode> TMainForm::AccessibleNodeForObject(LONG objectId) {
    if (objectId == kChartObjectId) {
        Director* controller = ReadyController();
        return controller != nullptr ? controller->GetPhaseChart() : nullptr;
    }
    return TForm::AccessibleNodeForObject(objectId);
}

bool TMainForm::DialogKey(WORD key) {
    Director* controller = ReadyController();
    if (key != VK_ESCAPE || controller == nullptr)
        return false;
    controller->HideMainWindow();
    return true;
}

Director* TMainForm::ReadyController() const {
    return m_director != nullptr && m_director->IsReady() ? m_director.get() : nullptr;
}

void TMainForm::PollingTimerTimer(vcl::TObject*) {
    if (Director* controller = ReadyController())
        controller->Poll();
}

void TMainForm::WarningTimerTimer(vcl::TObject*) {
    WarningTimer->SetEnabled(false);
    // The dialog is made only now. Whether it shows or not, the program ends; a picture it
    // lacks is named in the standard error box first, as it would be at start.
    try {
        m_warnForm = m_makeWarnForm ? m_makeWarnForm() : nullptr;
        if (m_warnForm != nullptr)
            m_warnForm->ShowWarning(m_warning);
    } catch (const std::exception& e) {
        vcl::Application->ShowException(e);
    }
    Close();
}

void TMainForm::DpiChanged(int dpi, const vcl::TRect& suggested) {
    if (Director* controller = ReadyController())
        controller->ChangeDpi(dpi, suggested);
    else
        TForm::DpiChanged(dpi, suggested);
}

bool TMainForm::GetSizeForDpi(int dpi, vcl::TPoint& windowSize) {
    Director* controller = ReadyController();
    if (controller == nullptr)
        return false;
    // Borderless: the window is its client area.
    windowSize = controller->GetSizeForDpi(dpi);
    return true;
}

void TMainForm::FollowWithShadow() {
    vcl::TForm* shadow = m_setup.shadow;
    if (shadow != nullptr)
        shadow->SetBounds(GetLeft(), GetTop(), shadow->GetWidth(), shadow->GetHeight());
}

void TMainForm::Dispatch(vcl::TMessage& message) {
    if (message.Msg == WM_MOVE) {
        FollowWithShadow();
        TForm::Dispatch(message);
        return;
    }
    Director* controller = ReadyController();
    switch (ReadMainFormCommand(message.Msg, message.WParam, controller != nullptr)) {
    case MainFormCommand::Default:
        TForm::Dispatch(message);
        return;
    case MainFormCommand::Ignore:
        break;
    case MainFormCommand::Close:
        Close();
        break;
    case MainFormCommand::Minimize:
        vcl::Application->Minimize();
        break;
    case MainFormCommand::ShowMainWindow:
        controller->ShowMainWindow();
        break;
    case MainFormCommand::FrontWarning:
        // A second start while the warning shows: the person sees the dialog again.
        if (m_warnForm != nullptr && m_warnForm->HandleAllocated() &&
            IsWindowVisible(m_warnForm->GetHandle()))
            ForceForegroundWindow(m_warnForm->GetHandle());
        break;
    case MainFormCommand::Foreground:
        SetForegroundWindow(GetHandle());
        break;
    case MainFormCommand::HideMainWindow:
        controller->HideMainWindow();
        break;
    case MainFormCommand::Resume:
        controller->OnResume();
        break;
    }
    message.Result = 0;
}

void TMainForm::ApplicationMessage(MSG& msg, bool& handled) {
    const bool toApplicationWindow =
        msg.hwnd != nullptr && msg.hwnd == vcl::Application->GetHandle();
    Director* controller = ReadyController();
    switch (ReadApplicationMessage(toApplicationWindow, msg.message, msg.wParam, m_broadcastMessage,
                                   controller != nullptr)) {
    case HookCommand::Unhandled:
        break;
    case HookCommand::Handled:
        handled = true;
        break;
    case HookCommand::HideMainWindow:
        controller->HideMainWindow();
        handled = true;
        break;
    }
}
