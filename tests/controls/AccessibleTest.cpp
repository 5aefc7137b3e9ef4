// What a screen reader is told about the skinned buttons, read as a screen reader reads it
// (AccessibleObjectFromWindow, then the IAccessible calls), and the events it hears.

#include "ButtonSetUp.h"
#include "ButtonTesting.h"
#include "vclwin/AccessibleReading.h"
#include "vclwin/WinSupport.h"

#include "rtl/Library.h"
#include "rtl/WideText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using acctest::Accessible;
using acctest::Event;
using acctest::EventListener;
using namespace buttontest;

namespace {

// State bits as the system's accessibility headers define them. Where a check compares the whole
// of State(), an unexpected extra bit fails it as surely as a missing one.
constexpr long kUnavailable = STATE_SYSTEM_UNAVAILABLE;
constexpr long kFocused = STATE_SYSTEM_FOCUSED;
constexpr long kChecked = STATE_SYSTEM_CHECKED;
constexpr long kFocusable = STATE_SYSTEM_FOCUSABLE;

// Counts its calls and ignores the sender, so a test can tell one click from none or from two.
struct Clicks {
    int count = 0;
    void OnClick(vcl::TObject*) { ++count; }
};

} // namespace

TEST(Accessible, TheButtonsTellTheirRoleNameStatesAndDefaultAction) {
    ModeScene s;
    // One button of the pair is checked first, so both the checked and the unchecked state can be
    // read below.
    s.powerSaving->SetChecked(true);

    const Accessible close = Accessible::OfWindow(s.close->GetHandle());
    ASSERT_TRUE(close);
    EXPECT_EQ(close.Role(), ROLE_SYSTEM_PUSHBUTTON);
    // ModeScene gives this button an empty caption and the hint "Close". The mode buttons have
    // neither text and get their names through SetAccessibleName.
    EXPECT_EQ(close.Name(), "Close");
    EXPECT_EQ(close.State(), kFocusable);
    EXPECT_EQ(close.DefaultAction(), "Press");

    const Accessible performance = Accessible::OfWindow(s.performance->GetHandle());
    const Accessible powerSaving = Accessible::OfWindow(s.powerSaving->GetHandle());
    ASSERT_TRUE(performance);
    ASSERT_TRUE(powerSaving);
    EXPECT_EQ(performance.Role(), ROLE_SYSTEM_RADIOBUTTON);
    EXPECT_EQ(performance.Name(), "Surgent Phase Performance Mode");
    EXPECT_EQ(performance.DefaultAction(), "Check");
    EXPECT_EQ(performance.State(), kFocusable);
    EXPECT_EQ(powerSaving.Name(), "Power Saving Mode");
    EXPECT_EQ(powerSaving.State(), kChecked | kFocusable);

    // Focused and unavailable as they are.
    s.performance->SetFocus();
    // The focus is waited for with messages pumped. The object obtained before the change is then
    // asked again, so it must report the live state and not a copy taken earlier.
    ASSERT_TRUE(wintest::PumpUntil([&] { return s.performance->Focused(); }));
    EXPECT_EQ(performance.State(), kFocused | kFocusable);
    s.close->SetEnabled(false);
    // The exact value matters: a disabled button gains the unavailable bit and also loses the
    // focusable one.
    EXPECT_EQ(close.State(), kUnavailable);
    s.close->SetEnabled(true);
}

TEST(Accessible, TheDefaultActionClicksAndTheChangesAreAnnounced) {
    ModeScene s;
    s.powerSaving->SetChecked(true);
    Clicks modeClicks;
    Clicks closeClicks;
    s.performance->SetOnClick(vcl::TNotifyEvent(&modeClicks, &Clicks::OnClick));
    s.close->SetOnClick(vcl::TNotifyEvent(&closeClicks, &Clicks::OnClick));
    // Created after powerSaving is checked, which keeps that change out of the events compared at
    // the end.
    EventListener listener;
    ASSERT_TRUE(listener.IsListening());

    const Accessible performance = Accessible::OfWindow(s.performance->GetHandle());
    ASSERT_TRUE(performance);
    EXPECT_EQ(performance.DoDefaultAction(), S_OK);
    // The action has to work like a click: it checks this button, unchecks the other one of group
    // 0 and calls OnClick once.
    EXPECT_TRUE(s.performance->GetChecked());
    EXPECT_FALSE(s.powerSaving->GetChecked());
    EXPECT_EQ(modeClicks.count, 1);
    // Masked to one bit, so whether the action also moved the focus does not matter here.
    EXPECT_EQ(performance.State() & kChecked, kChecked);
    // A child number that does not exist is refused.
    EXPECT_EQ(performance.DoDefaultAction(3), E_INVALIDARG);

    const Accessible close = Accessible::OfWindow(s.close->GetHandle());
    EXPECT_EQ(close.DoDefaultAction(), S_OK);
    EXPECT_EQ(closeClicks.count, 1);
    s.close->SetEnabled(false);
    // While disabled the button refuses the action, and the count stays at 1 from the call before.
    EXPECT_EQ(close.DoDefaultAction(), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(closeClicks.count, 1);
    s.close->SetEnabled(true);

    // Both buttons of the pair changed their check; then the focus moves.
    s.close->SetFocus();
    // The focus moves last, so its event is the one to wait for before the lists are read.
    ASSERT_TRUE(wintest::PumpUntil([] { return !EventListener::Of(EVENT_OBJECT_FOCUS).empty(); }));
    // Order and number both count: the button losing its check comes first, then the one gaining
    // it, with no entry for the close button being disabled and enabled.
    const std::vector<Event> expectedStates = {
        {EVENT_OBJECT_STATECHANGE, s.powerSaving->GetHandle(), OBJID_CLIENT, CHILDID_SELF},
        {EVENT_OBJECT_STATECHANGE, s.performance->GetHandle(), OBJID_CLIENT, CHILDID_SELF}};
    EXPECT_EQ(EventListener::Of(EVENT_OBJECT_STATECHANGE), expectedStates);
    const std::vector<Event> focus = EventListener::Of(EVENT_OBJECT_FOCUS);
    ASSERT_FALSE(focus.empty());
    // Just the last focus event is compared, so earlier ones do no harm.
    EXPECT_EQ(focus.back(),
              (Event{EVENT_OBJECT_FOCUS, s.close->GetHandle(), OBJID_CLIENT, CHILDID_SELF}));
}

TEST(Accessible, AnObjectOfAButtonThatIsGoneSaysSo) {
    // Held by pointer so the form and its buttons can be destroyed while the accessible object is
    // still held.
    auto s = std::make_unique<ModeScene>();
    const Accessible close = Accessible::OfWindow(s->close->GetHandle());
    ASSERT_TRUE(close);
    EXPECT_EQ(close.NameResult(), S_OK);
    s.reset();
    // The reference keeps the object callable after its button is destroyed, so it must answer
    // with this error and not reach for the button.
    EXPECT_EQ(close.NameResult(), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(close.DoDefaultAction(), CO_E_OBJNOTCONNECTED);
}

// COM and oleacc come from the system folder only: a file of that name beside the program
// is never loaded in their place.
TEST(Accessible, TheSystemsLibrariesComeFromTheSystemFolder) {
    const rtl::Library oleacc("oleacc.dll", rtl::LibraryPlaces::SystemFolder);
    ASSERT_TRUE(oleacc.IsLoaded());
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    EXPECT_EQ(oleacc.GetPath(), rtl::Narrow(system) + "\\oleacc.dll");
    // pngio.dll lies beside this test program.
    const rtl::Library beside("pngio.dll", rtl::LibraryPlaces::SystemFolder);
    EXPECT_FALSE(beside.IsLoaded());
    // A single attempt shows that the failed load did not go on to search another place.
    ASSERT_EQ(beside.GetAttempts().size(), 1u);
    EXPECT_EQ(beside.GetAttempts()[0].path, rtl::Narrow(system) + "\\pngio.dll");
}
