// The main window moved to a monitor of another DPI, as Windows tells it: WM_GETDPISCALEDSIZE
// asks the size first, then WM_DPICHANGED brings the new DPI and the rectangle to take. The
// program is made as its entry makes it, on a simulated board, with the program's pictures.

#include "vclwin/WinSupport.h"

#include "Oc/PtmLib.h"
#include "app/shell/Director.h"
#include "app/shell/MainForm.h"
#include "app/shell/Settings.h"
#include "boardsim/BoardPort.h"
#include "gui/widget/ShadowForm.h"
#include "support/ProgramPictures.h"
#include "vcl/win/Application.h"
#include "vcl/win/Dpi.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

struct Size {
    int width;
    int height;
    friend bool operator==(const Size& a, const Size& b) {
        return a.width == b.width && a.height == b.height;
    }
};

std::ostream& operator<<(std::ostream& out, const Size& size) {
    return out << size.width << " x " << size.height;
}

Size WindowSize(HWND window) {
    RECT r = {};
    GetWindowRect(window, &r);
    return {r.right - r.left, r.bottom - r.top};
}

// What the system would do: ask the size, then tell the change with a rectangle of it.
void MoveToDpi(HWND window, int dpi, int left, int top) {
    SIZE size = {};
    ASSERT_EQ(
        SendMessageA(window, vcl::kGetDpiScaledSizeMessage, dpi, reinterpret_cast<LPARAM>(&size)),
        TRUE);
    RECT suggested = {left, top, left + size.cx, top + size.cy};
    SendMessageA(window, vcl::kDpiChangedMessage, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&suggested));
}

// The small layout at one scale, in pixels of that scale.
struct SmallLayoutAt {
    Size window;
    Size shadow;
    vcl::TPoint closeButton;
    vcl::TPoint firstBar; // its image's top-left corner
    int barHeight;
    int iconSize;
    int fontHeight; // of the captions and labels, 11 pixels at 96 DPI
};

// The program as its entry makes it, on the simulated 8-phase board (the small layout),
// started; freed at the end of the case.
struct RunningProgram {
    std::unique_ptr<boardsim::BoardPort> port = boardsim::OpenBoardPort(KV_BOARD_FILE);
    oc::PtmLib phases{*port};
    Settings settings;
    TMainForm* form = new TMainForm(vcl::Application);
    gs::TShadowForm* shadow = new gs::TShadowForm(vcl::Application, form, gs::LayoutSize::Small,
                                                  testsupport::ProgramPictures());

    RunningProgram() {
        form->SetControllerSetup(
            {&phases, &settings, testsupport::ProgramPictures(), shadow, "K.Velta"});
        form->Start(false, true, Warning::FeatureDisabled);
    }
    ~RunningProgram() {
        delete shadow;
        delete form;
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;
    HWND Window() const { return form->GetHandle(); }
};

bool InTheRigsPrefix() {
    return std::getenv("KVELTA_THROWAWAY_PREFIX") != nullptr;
}

} // namespace

TEST(DpiChange, TheMainWindowIsDrawnAgainForTheNewScaleAndBack) {
    if (!InTheRigsPrefix())
        GTEST_SKIP() << "stores settings: runs only in the rig's throw-away prefix";
    RunningProgram program;
    ASSERT_EQ(program.phases.GetPhaseCount(), 8);
    TMainForm* form = program.form;
    gs::TShadowForm* shadow = program.shadow;
    const HWND window = program.Window();
    const Director& controller = *form->GetController();
    // The layout's places at 96 DPI and at 192 (200 %): every one of them times two.
    const SmallLayoutAt design = {{415, 347}, {431, 363}, {365, 15}, {66, 75}, 184, 16, 11};
    const SmallLayoutAt doubled = {{830, 694}, {862, 726}, {730, 30}, {132, 150}, 368, 32, 22};
    const auto expectLayout = [&](const SmallLayoutAt& at, const char* what) {
        SCOPED_TRACE(what);
        const MainView& view = controller.GetView();
        EXPECT_EQ(WindowSize(window), at.window);
        EXPECT_EQ(form->Background->GetPicture()->GetBitmap()->GetWidth(), at.window.width);
        EXPECT_EQ(WindowSize(shadow->GetHandle()), at.shadow);
        EXPECT_EQ(shadow->GetLeft(), form->GetLeft());
        EXPECT_EQ(shadow->GetTop(), form->GetTop());
        EXPECT_EQ(view.closeButton->GetLeft(), at.closeButton.x);
        EXPECT_EQ(view.closeButton->GetTop(), at.closeButton.y);
        ASSERT_EQ(view.bars.size(), 8u);
        EXPECT_EQ(view.bars[0]->GetImage()->GetLeft(), at.firstBar.x);
        EXPECT_EQ(view.bars[0]->GetImage()->GetTop(), at.firstBar.y);
        EXPECT_EQ(view.bars[0]->GetBarPicture().GetHeight(), at.barHeight);
        EXPECT_EQ(view.trayIcon->GetIconImage()->GetWidth(), at.iconSize);
        // The program draws its texts at the font height of the scale.
        EXPECT_EQ(view.modes.performanceLabel->GetFont()->GetHeight(), -at.fontHeight);
        EXPECT_EQ(form->PhaseTitle->GetFont()->GetHeight(), -at.fontHeight);
        EXPECT_EQ(view.bars[0]->GetLabel()->GetFont()->GetHeight(), -at.fontHeight);
        EXPECT_EQ(form->PhaseTitle->GetLeft(), 339 * at.fontHeight / 11);
        EXPECT_EQ(view.modes.performanceLabel->GetRadiation()->GetRadius(), 2 * at.fontHeight / 11);
    };
    expectLayout(design, "at start, 96 DPI");
    const wintest::HandleSnapshot before = wintest::HandleSnapshot::Take();

    MoveToDpi(window, 192, 40, 30);
    expectLayout(doubled, "moved to 192 DPI");
    EXPECT_EQ(form->GetLeft(), 40);
    EXPECT_EQ(form->GetTop(), 30);
    // The stored mode is shown again on the new controls, and nothing was written.
    EXPECT_TRUE(controller.GetView().modes.performanceRadio->GetChecked());

    MoveToDpi(window, 96, 50, 60);
    expectLayout(design, "back at 96 DPI");
    // Everything the larger view held is given back.
    const wintest::HandleSnapshot after = wintest::HandleSnapshot::Take();
    EXPECT_EQ(after.gdiObjects, before.gdiObjects);
    EXPECT_EQ(after.windows, before.windows);
    EXPECT_EQ(after.owned, before.owned);
}

TEST(DpiChange, ADpiBetweenTwoSetsTakesTheNearestSetsSize) {
    if (!InTheRigsPrefix())
        GTEST_SKIP() << "stores settings: runs only in the rig's throw-away prefix";
    RunningProgram program;
    const struct {
        int dpi;
        Size window;
    } cases[] = {{110, {519, 434}}, {139, {623, 521}}, {170, {726, 607}}, {96, {415, 347}}};
    for (const auto& c : cases) {
        MoveToDpi(program.Window(), c.dpi, 0, 0);
        EXPECT_EQ(WindowSize(program.Window()), c.window) << c.dpi << " DPI";
    }
}
