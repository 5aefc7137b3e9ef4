// Layered and shadow windows as the screen shows them, read back from the screen: colour
// keys cut out, per-pixel alpha blended by the compositing manager, a shadow that lets
// clicks through, and a window dragged by its picture with the real mouse, its shadow
// following. Runs under screen_driver.py, which provides the compositing manager and moves
// the mouse when asked. The last test's scene is docs/shadows.png; to take it again, from
// build/win64/tests/widget in a Wine prefix with DISPLAY set:
//   screen_driver.py --wine wine64 --screenshot docs/shadows.png widget_screen_tests.exe
//       --gtest_filter=Screen.TheLargeWindowWithItsShadowOverALightDesktop

#include "WidgetTesting.h"

#include "app/monitor/PngReader.h"
#include "gui/widget/ShadowForm.h"
#include "support/ProgramPictures.h"
#include "vcl/win/BitmapResource.h"
#include "vclwin/TestControls.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace widgettest;
using wintest::Rgb;

namespace {

// The driver outside the program: it performs commands on the X display and says when
// they are done (see screen_driver.py).
class ScreenDriver {
public:
    static ScreenDriver& Get() {
        static ScreenDriver driver;
        return driver;
    }

    bool Present() const { return !m_folder.empty(); }

    // Handles messages while the driver performs the commands; "ok" or what went wrong.
    std::string Do(const std::vector<std::string>& commands) {
        char number[16];
        std::snprintf(number, sizeof(number), "%03d", m_next++);
        const std::string base = m_folder + "\\" + number;
        {
            std::ofstream out(base + ".tmp");
            for (const std::string& command : commands)
                out << command << "\n";
        }
        MoveFileA((base + ".tmp").c_str(), (base + ".request").c_str());
        const std::string done = base + ".done";
        if (!wintest::PumpUntil([&] { return Exists(done); }, 180000))
            return "the driver did not answer";
        std::ifstream in(done);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Creates a file the driver may be waiting for.
    void Signal(const std::string& name) { std::ofstream(m_folder + "\\" + name) << "now"; }

private:
    ScreenDriver() {
        if (const char* folder = std::getenv("KV_SCREEN_DRIVER"))
            m_folder = folder;
    }
    static bool Exists(const std::string& path) {
        return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    std::string m_folder;
    int m_next = 0;
};

#define REQUIRE_DRIVER()                                                                           \
    if (!ScreenDriver::Get().Present())                                                            \
    GTEST_SKIP() << "runs under tests/widget/screen_driver.py"

std::string Move(int x, int y) {
    return "move " + std::to_string(x) + " " + std::to_string(y);
}

// A plain form of one colour: the "desktop" the tests' windows lie over.
std::unique_ptr<vcl::TForm> ShowBackdrop(int left, int top, int width, int height, Rgb rgb) {
    std::unique_ptr<vcl::TForm> backdrop(
        wintest::NewForm(left, top, width, height, RGB(rgb[0], rgb[1], rgb[2])));
    backdrop->SetName("Backdrop");
    backdrop->Show();
    UpdateWindow(backdrop->GetHandle());
    return backdrop;
}

bool Near(const Rgb& a, const Rgb& b, int tolerance) {
    for (int c = 0; c < 3; ++c) {
        if (std::abs(a[c] - b[c]) > tolerance)
            return false;
    }
    return true;
}

std::string Text(const Rgb& c) {
    return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) +
           ")";
}

// Straight colour over a background, premultiplied as the window takes it:
// screen = colour x alpha / 255 (truncated, once) + background x (255 - alpha) / 255.
Rgb Blend(const Rgb& colour, int alpha, const Rgb& background) {
    Rgb out;
    for (int c = 0; c < 3; ++c)
        out[c] = colour[c] * alpha / 255 + (background[c] * (255 - alpha) + 127) / 255;
    return out;
}

// Waits until every probe shows what it should (the compositing manager draws a moment
// after the window changed); reports the probes that never did.
struct Probe {
    int x, y;
    Rgb expected;
    int tolerance;
};

::testing::AssertionResult ScreenShows(const std::vector<Probe>& probes) {
    std::string wrong;
    const auto check = [&] {
        wrong.clear();
        for (const Probe& p : probes) {
            const Rgb seen = wintest::At(*wintest::CaptureScreen(p.x, p.y, 1, 1), 0, 0);
            if (!Near(seen, p.expected, p.tolerance))
                wrong += "\n  at " + std::to_string(p.x) + "," + std::to_string(p.y) + ": " +
                         Text(seen) + " instead of " + Text(p.expected);
        }
        return wrong.empty();
    };
    if (wintest::PumpUntil(check, 30000))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong;
}

// Hands out one picture, whatever the file: vertical bands of one straight colour at the
// given alphas, 10 pixels wide each.
gs::PictureSource BandedPictures(Rgb colour, std::vector<int> alphas, int height) {
    return {"", [colour, alphas, height](const std::string&, vcl::TBitmap& b) {
                const int width = 10 * static_cast<int>(alphas.size());
                b.SetPixelFormat(vcl::pf32bit);
                b.SetSize(width, height);
                for (int y = 0; y < height; ++y) {
                    unsigned char* p = b.ScanLine(y);
                    for (int x = 0; x < width; ++x, p += 4) {
                        const int a = alphas[static_cast<std::size_t>(x / 10)];
                        // Fully transparent pixels carry black, as the loader leaves them.
                        p[0] = static_cast<unsigned char>(a == 0 ? 0 : colour[2]);
                        p[1] = static_cast<unsigned char>(a == 0 ? 0 : colour[1]);
                        p[2] = static_cast<unsigned char>(a == 0 ? 0 : colour[0]);
                        p[3] = static_cast<unsigned char>(a);
                    }
                }
                b.Changed();
            }};
}

// An owner form that keeps its shadow at its top-left corner on every move, as the main
// window does, and tells the driver when the system starts moving it.
class FollowedForm : public CountingForm {
public:
    using CountingForm::CountingForm;
    const char* ClassName() const override { return "TFollowedForm"; }

    gs::TDropShadowForm* shadow = nullptr;
    int moves = 0;
    int shadowOffCorner = 0; // moves after which the shadow was not at the corner

    void Dispatch(vcl::TMessage& message) override {
        CountingForm::Dispatch(message);
        if (message.Msg == WM_ENTERSIZEMOVE)
            ScreenDriver::Get().Signal("moving");
        if (message.Msg == WM_MOVE && shadow != nullptr) {
            ++moves;
            shadow->SetBounds(GetLeft(), GetTop(), shadow->GetWidth(), shadow->GetHeight());
            RECT mine = {}, its = {};
            GetWindowRect(GetHandle(), &mine);
            GetWindowRect(shadow->GetHandle(), &its);
            if (mine.left != its.left || mine.top != its.top)
                ++shadowOffCorner;
        }
    }
};

} // namespace

TEST(Screen, AColourKeyedFormShowsWhatLiesBeneathAtItsKeyPixels) {
    REQUIRE_DRIVER();
    const Rgb desktop = {200, 220, 240};
    const Rgb fill = {20, 120, 60};
    auto backdrop = ShowBackdrop(100, 100, 300, 200, desktop);
    ShapedScene scene(150, 150);
    vcl::TBitmap* picture = scene.Picture();
    KeyedPicture(picture, 80, 60, RGB(fill[0], fill[1], fill[2]), RGB(255, 0, 255));
    // A hole in the middle, in the key colour.
    for (int y = 20; y < 40; ++y)
        for (int x = 30; x < 50; ++x) {
            unsigned char* p = picture->ScanLine(y) + 3 * x;
            p[0] = 255, p[1] = 0, p[2] = 255;
        }
    picture->Changed();
    gs::TLayeredFormMaker maker;
    maker.Attach(scene.image);
    scene.form->Show();

    ASSERT_TRUE(ScreenShows({{150 + 40, 150 + 30, desktop, 0},
                             {150 + 0, 150 + 59, desktop, 0},
                             {150 + 10, 150 + 10, fill, 0},
                             {150 + 79, 150 + 59, fill, 0}}));
    // Every pixel: the key shows the desktop, everything else the picture.
    const auto screen = wintest::CaptureScreen(150, 150, 80, 60);
    int wrong = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x) {
            const bool key = (x >= 30 && x < 50 && y >= 20 && y < 40) || (x == 0 && y == 59);
            if (wintest::At(*screen, x, y) != (key ? desktop : fill))
                ++wrong;
        }
    EXPECT_EQ(wrong, 0);
}

TEST(Screen, AShadowBlendsItsPremultipliedPictureOverItsOwner) {
    REQUIRE_DRIVER();
    const Rgb owner = {230, 230, 230};
    const Rgb colour = {200, 100, 50};
    const std::vector<int> alphas = {0, 64, 128, 192, 255};
    auto form = ShowBackdrop(200, 400, 120, 60, owner);
    gs::TWarnShadow shadow(nullptr, form.get(), BandedPictures(colour, alphas, 30));
    shadow.Show();

    std::vector<Probe> probes;
    for (std::size_t band = 0; band < alphas.size(); ++band) {
        const int x = 200 + 10 * static_cast<int>(band) + 5;
        probes.push_back({x, 415, Blend(colour, alphas[band], owner), 2});
    }
    // Beyond the picture the owner shows as it is.
    probes.push_back({200 + 55, 415, owner, 0});
    probes.push_back({200 + 5, 400 + 45, owner, 0});
    EXPECT_TRUE(ScreenShows(probes));
}

TEST(Screen, AShadowLooksTheSameAfterItsPictureIsGoneAndItIsMovedHiddenShownAndRedrawn) {
    REQUIRE_DRIVER();
    const Rgb owner = {210, 225, 235};
    const Rgb colour = {30, 60, 120};
    const std::vector<int> alphas = {0, 40, 100, 160, 220, 255};
    auto form = ShowBackdrop(600, 120, 240, 100, owner);
    gs::TWarnShadow shadow(nullptr, form.get(), BandedPictures(colour, alphas, 40));
    ASSERT_TRUE(shadow.GetBackground()->GetPicture()->GetBitmap()->Empty());
    shadow.Show();
    std::vector<Probe> probes;
    for (std::size_t band = 0; band < alphas.size(); ++band)
        probes.push_back(
            {600 + 10 * static_cast<int>(band) + 5, 140, Blend(colour, alphas[band], owner), 2});
    ASSERT_TRUE(ScreenShows(probes));
    const auto first = wintest::CaptureScreen(600, 120, 60, 40);

    // Moved (as the owner's WM_MOVE moves it), hidden, shown and drawn again: every pixel
    // as before, at its new place.
    shadow.SetBounds(700, 150, shadow.GetWidth(), shadow.GetHeight());
    shadow.Hide();
    ASSERT_TRUE(ScreenShows({{705 + 10 * 5, 160, owner, 0}}));
    shadow.Show();
    RedrawWindow(shadow.GetHandle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    for (Probe& p : probes)
        p.x += 100, p.y += 30;
    ASSERT_TRUE(ScreenShows(probes));
    const auto again = wintest::CaptureScreen(700, 150, 60, 40);
    int different = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            if (wintest::At(*first, x, y) != wintest::At(*again, x, y))
                ++different;
    EXPECT_EQ(different, 0);
    // And the place it left shows the owner again.
    EXPECT_TRUE(ScreenShows({{605 + 10 * 5, 125, owner, 0}}));
}

TEST(Screen, AClickOnAShadowReachesTheWindowBeneath) {
    REQUIRE_DRIVER();
    auto form = ShowBackdrop(500, 400, 120, 60, {230, 230, 230});
    wintest::Recorder clicks;
    form->SetOnMouseDown(vcl::TMouseEvent(&clicks, &wintest::Recorder::Down));
    gs::TWarnShadow shadow(nullptr, form.get(), BandedPictures({0, 0, 0}, {128, 128, 128}, 30));
    shadow.Show();
    ASSERT_TRUE(ScreenShows({{515, 415, Blend({0, 0, 0}, 128, {230, 230, 230}), 2}}));

    EXPECT_EQ(ScreenDriver::Get().Do({Move(515, 415), "click 1"}), "ok");
    ASSERT_TRUE(wintest::PumpUntil([&] { return !clicks.lines.empty(); }, 30000));
    EXPECT_EQ(clicks.lines, std::vector<std::string>{"Backdrop downL 15,15"});
}

TEST(Screen, DraggingThePictureMovesTheWindowAndTheShadowKeepsToItsCorner) {
    REQUIRE_DRIVER();
    const int left = 420, top = 380;
    std::unique_ptr<FollowedForm> form(new FollowedForm(nullptr));
    form->SetName("Owner");
    form->SetBorderStyle(vcl::bsNone);
    form->SetScaled(false);
    form->SetBounds(left, top, 50, 50);
    auto* image = new vcl::TImage(form.get());
    image->SetName("Background");
    image->SetParent(form.get());
    KeyedPicture(image->GetPicture()->GetBitmap(), 160, 100, RGB(40, 60, 90), RGB(255, 0, 255));
    // The picture's own handler runs after the move, for the left button too.
    struct Own {
        vcl::TForm* form;
        std::vector<std::string> lines;
        void Down(vcl::TObject*, vcl::TMouseButton button, vcl::TShiftState, int x, int y) {
            lines.push_back(std::string(button == vcl::mbLeft ? "L " : "other ") +
                            std::to_string(x) + "," + std::to_string(y) + " window at " +
                            std::to_string(form->GetLeft()) + "," + std::to_string(form->GetTop()));
        }
    } own{form.get(), {}};
    image->SetOnMouseDown(vcl::TMouseEvent(&own, &Own::Down));
    gs::TLayeredFormMaker maker;
    maker.Attach(image);
    gs::TWarnShadow shadow(nullptr, form.get(), BandedPictures({0, 0, 0}, {0, 90, 60}, 110));
    form->shadow = &shadow;
    form->Show();
    shadow.Show();
    // The shadow covers the first 30 columns; the press lands beside it.
    ASSERT_TRUE(ScreenShows({{left + 60, top + 20, {40, 60, 90}, 0}}));

    const int dx = 130, dy = 90;
    EXPECT_EQ(ScreenDriver::Get().Do({Move(left + 60, top + 20), "down 1", "wait moving",
                                      Move(left + 90, top + 40), Move(left + 130, top + 70),
                                      Move(left + 60 + dx, top + 20 + dy), "up 1"}),
              "ok");
    ASSERT_TRUE(wintest::PumpUntil([&] { return !own.lines.empty(); }, 30000));
    const std::string moved = std::to_string(left + dx) + "," + std::to_string(top + dy);
    EXPECT_EQ(own.lines, std::vector<std::string>{"L 60,20 window at " + moved});
    RECT r = {};
    GetWindowRect(form->GetHandle(), &r);
    EXPECT_EQ(r.left, left + dx);
    EXPECT_EQ(r.top, top + dy);
    EXPECT_GE(form->moves, 2);
    EXPECT_EQ(form->shadowOffCorner, 0);
    GetWindowRect(shadow.GetHandle(), &r);
    EXPECT_EQ(r.left, left + dx);
    EXPECT_EQ(r.top, top + dy);
    // The picture moved along on the screen.
    EXPECT_TRUE(ScreenShows({{left + dx + 100, top + dy + 50, {40, 60, 90}, 0}}));
}

TEST(Screen, TheLargeWindowWithItsShadowOverALightDesktop) {
    REQUIRE_DRIVER();
    const Rgb desktop = {236, 239, 243};
    auto backdrop = ShowBackdrop(60, 60, 960, 500, desktop);
    const int left = 140, top = 120;

    // The main window as the program builds it: its background embedded, shaped by a
    // colour-keyed form maker, and its shadow from the resource folder through the PNG
    // loader, in the same layout size.
    ShapedScene window(left, top);
    vcl::LoadBitmapResource(window.Picture(), GetModuleHandleA(nullptr), "BG_LARGE");
    gs::TLayeredFormMaker maker;
    maker.Attach(window.image);
    const gs::PictureSource pictures = testsupport::ProgramPictures();
    gs::TShadowForm shadow(nullptr, window.form.get(), gs::LayoutSize::Large, pictures);
    const vcl::TBitmap& background = *window.Picture();
    const auto pictureAt = [&](int x, int y) {
        const unsigned char* p = background.ScanLine(y) + 3 * x;
        return Rgb{p[2], p[1], p[0]};
    };
    // The window first, then its shadow, as the program shows them. (Under Wine, a
    // colour-keyed window's shape reaches down to a multiple of 32 rows, and xcompmgr leaves
    // what lies in those rows below the window unpainted when the window is drawn again: a
    // shadow shown over a window still being drawn would be blended there twice.)
    window.form->Show();
    ASSERT_TRUE(ScreenShows({{left + 0, top + 0, desktop, 0},
                             {left + 400, top + 180, pictureAt(400, 180), 0},
                             {left + 799, top + 346, desktop, 0}}));
    shadow.Show();

    // The shadow's own straight alpha, to know what each pixel should show.
    vcl::TBitmap straight;
    LoadPngFile(GetResourceDir() + "tbg_00_shadow.png", straight);
    ASSERT_EQ(straight.GetWidth(), 816);
    ASSERT_EQ(shadow.GetWidth(), 816);
    const auto alphaAt = [&](int x, int y) { return straight.ScanLine(y)[4 * x + 3]; };
    std::vector<Probe> probes = {
        {left + 0, top + 0, desktop, 0},                 // a cut corner, no shadow there
        {left + 400, top + 180, pictureAt(400, 180), 0}, // the window, no shadow over it
    };
    for (const auto& at : std::vector<std::array<int, 2>>{
             {805, 100}, {803, 10}, {400, 347}, {400, 349}, {400, 355}, {799, 346}, {812, 360}}) {
        probes.push_back(
            {left + at[0], top + at[1], Blend({0, 0, 0}, alphaAt(at[0], at[1]), desktop), 2});
    }
    ASSERT_TRUE(ScreenShows(probes));

    // No fringe: the key colour shows nowhere, nor anything pinkish next to the cut edges.
    const int width = 816 + 40, height = 363 + 40;
    const auto screen = wintest::CaptureScreen(left - 20, top - 20, width, height);
    int pink = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb c = wintest::At(*screen, x, y);
            if (c[0] > c[1] + 40 && c[2] > c[1] + 40)
                ++pink;
        }
    EXPECT_EQ(pink, 0);

    EXPECT_EQ(ScreenDriver::Get().Do({"screenshot " + std::to_string(left - 20) + " " +
                                      std::to_string(top - 20) + " " + std::to_string(width) + " " +
                                      std::to_string(height)}),
              "ok");
}
