// Mouse messages as the system sends them: they reach the control under the cursor in its
// own client coordinates, a press captures the mouse, and controls learn when the mouse
// enters and leaves them.

#include "TestControls.h"
#include "WinSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace vcl;
using wintest::Box;
using wintest::Panel;
using wintest::Recorder;
using Lines = std::vector<std::string>;

namespace {

struct MouseScene {
    std::unique_ptr<TForm> form{wintest::NewForm()};
    Box* a = new Box(form.get(), form.get(), Bounds(10, 10, 50, 40), RGB(0, 160, 0));
    Box* b = new Box(form.get(), form.get(), Bounds(40, 30, 50, 40), RGB(0, 0, 220));
    Panel* panel = new Panel(form.get(), form.get(), Bounds(120, 80, 60, 50), RGB(0, 0, 0));
    Recorder recorder;

    MouseScene() {
        form->SetName("form");
        a->SetName("a");
        b->SetName("b");
        panel->SetName("panel");
        for (TControl* c : std::vector<TControl*>{form.get(), a, b, panel})
            recorder.Watch(c);
    }

    HWND Window() { return form->GetHandle(); }
    void Send(HWND window, UINT msg, WPARAM keys, int x, int y) {
        SendMessageA(window, msg, keys, MAKELPARAM(x, y));
    }
    void Click(HWND window, int x, int y) {
        Send(window, WM_LBUTTONDOWN, MK_LBUTTON, x, y);
        Send(window, WM_LBUTTONUP, 0, x, y);
    }
};

} // namespace

TEST(Mouse, MessagesReachTheTopmostControlUnderThePointInItsClientCoordinates) {
    struct Case {
        int x, y;
        Lines expected;
    };
    const std::vector<Case> cases = {
        {15, 15, {"a downL 5,5", "a click", "a upL 5,5"}},
        {45, 35, {"b downL 5,5", "b click", "b upL 5,5"}}, // b lies over a here
        {5, 100, {"form downL 5,100", "form click", "form upL 5,100"}},
    };
    for (const Case& c : cases) {
        MouseScene scene;
        scene.Click(scene.Window(), c.x, c.y);
        EXPECT_EQ(scene.recorder.lines, c.expected) << c.x << "," << c.y;
    }
}

TEST(Mouse, HiddenAndDisabledControlsLetTheMouseThrough) {
    MouseScene scene;
    scene.b->SetEnabled(false);
    scene.Click(scene.Window(), 45, 35);
    scene.b->SetEnabled(true);
    scene.b->SetVisible(false);
    scene.Click(scene.Window(), 45, 35);
    EXPECT_EQ(scene.recorder.lines, (Lines{"a downL 35,25", "a click", "a upL 35,25",
                                           "a downL 35,25", "a click", "a upL 35,25"}));
}

TEST(Mouse, APressCapturesTheMouseUntilTheRelease) {
    MouseScene scene;
    scene.form->Show();
    scene.Send(scene.Window(), WM_LBUTTONDOWN, MK_LBUTTON, 45, 35);
    EXPECT_EQ(GetCapture(), scene.Window());
    EXPECT_EQ(CaptureControl(), scene.b);
    // Moving and releasing over the form still reaches b, in b's coordinates, and a
    // release outside makes no click.
    scene.Send(scene.Window(), WM_LBUTTONUP, 0, 150, 140);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(CaptureControl(), nullptr);
    EXPECT_EQ(scene.recorder.lines, (Lines{"b downL 5,5", "b upL 110,110"}));
}

TEST(Mouse, RightAndMiddleButtonsAndDoubleClicks) {
    MouseScene scene;
    HWND window = scene.Window();
    scene.Send(window, WM_RBUTTONDOWN, MK_RBUTTON, 15, 15);
    scene.Send(window, WM_RBUTTONUP, 0, 15, 15);
    scene.Send(window, WM_MBUTTONDOWN, MK_MBUTTON, 15, 15);
    scene.Send(window, WM_MBUTTONUP, 0, 15, 15);
    scene.Send(window, WM_LBUTTONDOWN, MK_LBUTTON, 15, 15);
    scene.Send(window, WM_LBUTTONUP, 0, 15, 15);
    scene.Send(window, WM_LBUTTONDBLCLK, MK_LBUTTON, 15, 15);
    scene.Send(window, WM_LBUTTONUP, 0, 15, 15);
    EXPECT_EQ(scene.recorder.lines,
              (Lines{"a downR 5,5", "a upR 5,5", "a downM 5,5", "a upM 5,5", "a downL 5,5",
                     "a click", "a upL 5,5", "a dblclick", "a downL2 5,5", "a upL 5,5"}));

    // Without double clicks the second press is just a press.
    scene.recorder.lines.clear();
    scene.a->SetControlStyle(scene.a->GetControlStyle().Without(csDoubleClicks));
    scene.Send(window, WM_LBUTTONDBLCLK, MK_LBUTTON, 15, 15);
    scene.Send(window, WM_LBUTTONUP, 0, 15, 15);
    EXPECT_EQ(scene.recorder.lines, (Lines{"a downL 5,5", "a click", "a upL 5,5"}));
}

TEST(Mouse, AWindowedControlGetsItsOwnMessages) {
    MouseScene scene;
    scene.Click(scene.panel->GetHandle(), 7, 9);
    EXPECT_EQ(scene.recorder.lines, (Lines{"panel downL 7,9", "panel click", "panel upL 7,9"}));
}

TEST(Mouse, NegativeCoordinatesSurvive) {
    MouseScene scene;
    scene.form->Show();
    scene.Send(scene.Window(), WM_LBUTTONDOWN, MK_LBUTTON, 15, 15);
    SendMessageA(scene.Window(), WM_LBUTTONUP, 0, MAKELPARAM(-20, -30));
    EXPECT_EQ(scene.recorder.lines, (Lines{"a downL 5,5", "a upL -30,-40"}));
}

TEST(Mouse, WindowlessControlsLearnWhenTheMouseEntersAndLeaves) {
    MouseScene scene;
    HWND window = scene.Window();
    scene.Send(window, WM_MOUSEMOVE, 0, 15, 15); // into a
    scene.Send(window, WM_MOUSEMOVE, 0, 20, 20); // still a
    scene.Send(window, WM_MOUSEMOVE, 0, 45, 35); // into b (over a)
    scene.Send(window, WM_MOUSEMOVE, 0, 5, 100); // onto the form itself
    scene.Send(window, WM_MOUSEMOVE, 0, 85, 65); // into b
    SendMessageA(window, WM_MOUSELEAVE, 0, 0);   // off the form
    EXPECT_EQ(scene.recorder.lines, (Lines{"form enter", "a enter", "a leave", "b enter", "b leave",
                                           "b enter", "b leave", "form leave"}));
    EXPECT_FALSE(scene.a->IsMouseInside());
    EXPECT_FALSE(scene.form->IsMouseInside());
}

TEST(Mouse, AWindowedControlTracksTheRealCursorLeaving) {
    MouseScene scene;
    scene.form->Show();
    UpdateWindow(scene.Window());
    const TPoint inside = scene.panel->ClientToScreen(Point(30, 25));
    SetCursorPos(inside.x, inside.y);
    SendMessageA(scene.panel->GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(30, 25));
    EXPECT_EQ(scene.recorder.lines, (Lines{"panel enter"}));
    EXPECT_TRUE(scene.panel->IsMouseInside());

    SetCursorPos(1000, 900);
    EXPECT_TRUE(wintest::PumpUntil([&] { return !scene.panel->IsMouseInside(); }));
    EXPECT_EQ(scene.recorder.lines.back(), "panel leave");

    // Coming back arms the tracking again.
    SetCursorPos(inside.x, inside.y);
    SendMessageA(scene.panel->GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(30, 25));
    SetCursorPos(1000, 900);
    EXPECT_TRUE(wintest::PumpUntil([&] { return !scene.panel->IsMouseInside(); }));
    int enters = 0;
    int leaves = 0;
    for (const std::string& line : scene.recorder.lines) {
        enters += line == "panel enter" ? 1 : 0;
        leaves += line == "panel leave" ? 1 : 0;
    }
    EXPECT_EQ(enters, 2);
    EXPECT_EQ(leaves, 2);
}

TEST(Mouse, AControlFreedWhilePressedLeavesNothingHeld) {
    // The press and the capture end with the control: the release that follows reaches the
    // control under it now, as a release without a press.
    MouseScene scene;
    scene.form->Show();
    scene.Send(scene.Window(), WM_LBUTTONDOWN, MK_LBUTTON, 45, 35);
    ASSERT_EQ(CaptureControl(), scene.b);
    delete scene.b;
    EXPECT_EQ(CaptureControl(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    scene.Send(scene.Window(), WM_LBUTTONUP, 0, 45, 35);
    EXPECT_EQ(scene.recorder.lines, (Lines{"b downL 5,5", "a upL 35,25"}));
}
