// The window makers on real windows: the extended styles they set and clear, and exactly
// what they hand the system's layered-window functions (recorded on the way, then really
// called).

#include "LayeredRecorder.h"
#include "WidgetTesting.h"

#include "gui/widget/LayeredWindow.h"
#include "rtl/MessageBox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

using namespace widgettest;
using testing::AllOf;
using testing::HasSubstr;

namespace {

constexpr LONG kBoth = WS_EX_LAYERED | WS_EX_TRANSPARENT;
constexpr std::uint32_t kSourceAlpha255 = 0x01FF0000; // AC_SRC_OVER, 0, 255, AC_SRC_ALPHA
constexpr COLORREF kKey = 0x02FF00FF;                 // as the class library reports a key

// Shows the form and waits until it has painted, so that only new invalidation remains.
void ShowPainted(ShapedScene& scene) {
    scene.form->Show();
    UpdateWindow(scene.Window());
    ValidateRect(scene.Window(), nullptr);
}

bool HasUpdateRegion(HWND window) {
    return GetUpdateRect(window, nullptr, FALSE) != FALSE;
}

} // namespace

TEST(UpdateExStyle, ChangesOnlyTheTwoBitsAndWritesNothingWhenTheyAreAsAsked) {
    struct Case {
        LONG before;
        bool layered;
        bool clickThrough;
        bool changes;
    };
    const std::vector<Case> cases = {
        {0, true, false, true},
        {0, false, true, true},
        {0, false, false, false},
        {WS_EX_LAYERED, true, false, false},
        {WS_EX_LAYERED, true, true, true},
        {kBoth, true, true, false},
        {kBoth, false, false, true},
        {WS_EX_TRANSPARENT, false, true, false},
    };
    for (const Case& c : cases) {
        ShapedScene scene;
        // Another extended style that must survive every change.
        SetWindowLongA(scene.Window(), GWL_EXSTYLE, c.before | WS_EX_TOOLWINDOW);
        scene.form->styleChanges = 0;
        EXPECT_EQ(gs::UpdateExStyle(scene.Window(), c.layered, c.clickThrough), c.changes)
            << c.before << " " << c.layered << c.clickThrough;
        const LONG wanted =
            (c.layered ? WS_EX_LAYERED : 0) | (c.clickThrough ? WS_EX_TRANSPARENT : 0);
        EXPECT_EQ(scene.ExStyle() & (kBoth | WS_EX_TOOLWINDOW), wanted | WS_EX_TOOLWINDOW);
        EXPECT_EQ(scene.form->styleChanges, c.changes ? 1 : 0) << "written without a change";
    }
}

TEST(LayeredWindowMaker, ApplyPutsKeyAndConstantAlphaOnTheWindow) {
    struct Case {
        bool useColorKey;
        bool useAlpha;
        BYTE alpha;
        bool clickThrough;
        LONG style;
        DWORD flags; // 0: no call
    };
    const std::vector<Case> cases = {
        {true, false, 255, false, WS_EX_LAYERED, LWA_COLORKEY},
        {true, true, 128, true, kBoth, LWA_COLORKEY | LWA_ALPHA},
        {false, true, 77, false, WS_EX_LAYERED, LWA_ALPHA},
        // Both off: the layered style goes, click-through stays exactly when it is on.
        {false, false, 255, true, WS_EX_TRANSPARENT, 0},
        {false, false, 255, false, 0, 0},
    };
    for (const Case& c : cases) {
        LayeredRecorder recorder;
        ShapedScene scene;
        gs::LayeredWindowMaker maker;
        ASSERT_TRUE(maker.IsEnabled());
        // Layered first, so that switching everything off has something to take away.
        maker.SetColorKey(kKey);
        maker.SetUseColorKey(true);
        maker.Apply(scene.Window());
        recorder.Clear();

        maker.SetUseColorKey(c.useColorKey);
        maker.SetUseAlpha(c.useAlpha);
        maker.SetAlpha(c.alpha);
        maker.SetClickThrough(c.clickThrough);
        maker.Apply(scene.Window());
        EXPECT_EQ(scene.ExStyle() & kBoth, c.style) << c.useColorKey << c.useAlpha;
        if (c.flags == 0) {
            EXPECT_TRUE(recorder.attributes.empty());
            continue;
        }
        ASSERT_EQ(recorder.attributes.size(), 1u);
        const AttributesCall& call = recorder.attributes[0];
        EXPECT_EQ(call.window, scene.Window());
        EXPECT_EQ(call.key, kKey);
        EXPECT_EQ(call.alpha, c.alpha);
        EXPECT_EQ(call.flags, c.flags);
    }
}

TEST(LayeredWindowMaker, RemoveTakesBothStylesOffAndRedrawsOnlyAfterAChange) {
    ShapedScene scene;
    ShowPainted(scene);
    gs::LayeredWindowMaker maker;
    // Not layered: nothing changes, nothing is drawn again.
    maker.Remove(scene.Window());
    EXPECT_FALSE(HasUpdateRegion(scene.Window()));

    maker.SetUseColorKey(true);
    maker.SetClickThrough(true);
    maker.Apply(scene.Window());
    EXPECT_EQ(scene.ExStyle() & kBoth, kBoth);
    UpdateWindow(scene.Window());
    ValidateRect(scene.Window(), nullptr);
    maker.Remove(scene.Window());
    EXPECT_EQ(scene.ExStyle() & kBoth, 0);
    EXPECT_TRUE(HasUpdateRegion(scene.Window()));
}

TEST(LayeredWindowMakerDeathTest, ApplyWithoutTheSystemsFunctionIsABrokenPrecondition) {
    const auto applyWithoutFunction = [] {
        _putenv("KVELTA_MESSAGE_BOXES=stderr");
        rtl::SetMessageBoxHandler({});
        gs::ScopedLayeredFunctions none{gs::LayeredFunctions{}};
        ShapedScene scene;
        gs::LayeredWindowMaker maker;
        maker.Apply(scene.Window());
    };
    EXPECT_EXIT(
        applyWithoutFunction(), testing::ExitedWithCode(3),
        AllOf(HasSubstr("Assertion failed: IsEnabled(), file src\\gui\\widget\\LayeredWindow, "
                        "line "),
              HasSubstr("Abnormal program termination")));
}

TEST(PerPixelLayeredWindowMaker, ApplyChoosesBetweenThePicturesAlphaAndTheColourKey) {
    struct Case {
        const char* name;
        bool thirtyTwoBits;
        bool perPixelAlpha;
        bool useColorKey;
        bool useAlpha;
        BYTE alpha;
        bool clickThrough;
        DWORD flags; // 0: no update, the window stops being layered
        std::uint32_t blend;
    };
    const std::vector<Case> cases = {
        // A 24-bit picture has no alpha of its own: the key is cut out.
        {"24 bits, per-pixel alpha, key", false, true, true, false, 255, false, ULW_COLORKEY,
         kSourceAlpha255},
        // A 32-bit picture blends through its alpha; the key plays no part.
        {"32 bits, per-pixel alpha, key", true, true, true, false, 255, true, ULW_ALPHA,
         kSourceAlpha255},
        {"32 bits, key only", true, false, true, false, 255, false, ULW_COLORKEY, kSourceAlpha255},
        {"32 bits, nothing", true, false, false, false, 255, true, 0, 0},
        // The constant alpha weakens the picture and keeps AlphaFormat, whatever the bits.
        {"24 bits, constant alpha", false, false, true, true, 100, false, ULW_ALPHA, 0x01640000},
        {"32 bits, per-pixel and constant alpha", true, true, false, true, 200, true, ULW_ALPHA,
         0x01C80000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayeredRecorder recorder;
        ShapedScene scene(320, 310);
        // The window is bigger than its picture: the update gives it the picture's size.
        scene.form->SetBounds(320, 310, 60, 50);
        vcl::TBitmap* picture = scene.Picture();
        if (c.thirtyTwoBits)
            AlphaPicture(picture, 37, 23, 40, 80, 120, 200);
        else
            KeyedPicture(picture, 37, 23, RGB(120, 80, 40), RGB(255, 0, 255));
        gs::TPerPixelLayeredWindowMaker maker;
        ASSERT_TRUE(maker.IsEnabled());
        maker.SetColorKey(kKey);
        maker.SetPerPixelAlpha(c.perPixelAlpha);
        maker.SetUseColorKey(c.useColorKey);
        maker.SetUseAlpha(c.useAlpha);
        maker.SetAlpha(c.alpha);
        maker.SetClickThrough(c.clickThrough);
        if (c.flags == 0) {
            // Layered first, so that there is something to take away.
            SetWindowLongA(scene.Window(), GWL_EXSTYLE, scene.ExStyle() | WS_EX_LAYERED);
        }
        maker.Apply(scene.Window(), picture);

        const LONG layered = c.flags != 0 ? WS_EX_LAYERED : 0;
        EXPECT_EQ(scene.ExStyle() & kBoth, layered | (c.clickThrough ? WS_EX_TRANSPARENT : 0));
        if (c.flags == 0) {
            EXPECT_TRUE(recorder.updates.empty());
            continue;
        }
        ASSERT_EQ(recorder.updates.size(), 1u);
        const UpdateCall& call = recorder.updates[0];
        EXPECT_EQ(call.window, scene.Window());
        EXPECT_EQ(call.windowOfDC, scene.Window()) << "the window's own DC";
        EXPECT_EQ(call.destination.x, 320);
        EXPECT_EQ(call.destination.y, 310);
        EXPECT_EQ(call.size.cx, 37);
        EXPECT_EQ(call.size.cy, 23);
        EXPECT_EQ(call.sourceDCType, static_cast<DWORD>(OBJ_MEMDC));
        EXPECT_EQ(call.sourceBitmap, picture->GetNativeHandle());
        EXPECT_EQ(call.source.x, 0);
        EXPECT_EQ(call.source.y, 0);
        EXPECT_EQ(call.key, kKey);
        EXPECT_EQ(call.blend, c.blend);
        EXPECT_EQ(call.flags, c.flags);
        // The window stays where it is and takes the picture's size.
        const RECT r = scene.WindowRect();
        EXPECT_EQ(r.left, 320);
        EXPECT_EQ(r.top, 310);
        EXPECT_EQ(r.right - r.left, 37);
        EXPECT_EQ(r.bottom - r.top, 23);
    }
}

TEST(PerPixelLayeredWindowMaker, APictureItsCanvasDrewOnIsHandedOverAllTheSame) {
    LayeredRecorder recorder;
    ShapedScene scene;
    vcl::TBitmap* picture = scene.Picture();
    AlphaPicture(picture, 20, 10, 0, 0, 0, 255);
    // Drawing leaves the bitmap selected into its canvas's DC, where no other DC can take it.
    vcl::GetBitmapCanvas(picture)->GetBrush()->SetColor(RGB(0, 0, 255));
    vcl::GetBitmapCanvas(picture)->FillRect(vcl::Rect(0, 0, 5, 5));
    gs::TPerPixelLayeredWindowMaker maker;
    maker.SetPerPixelAlpha(true);
    maker.Apply(scene.Window(), picture);
    ASSERT_EQ(recorder.updates.size(), 1u);
    EXPECT_EQ(recorder.updates[0].sourceBitmap, picture->GetNativeHandle());
    EXPECT_EQ(recorder.updates[0].size.cx, 20);
    // The canvas takes the bitmap again for its next drawing, and its first drawing is in.
    vcl::GetBitmapCanvas(picture)->FillRect(vcl::Rect(5, 5, 6, 6));
    EXPECT_EQ(picture->ScanLine(0)[0], 255);
    EXPECT_EQ(picture->ScanLine(5)[4 * 5], 255);
}

TEST(PerPixelLayeredWindowMaker, WithoutTheSystemsFunctionTheWindowStaysAsItIs) {
    gs::ScopedLayeredFunctions none{gs::LayeredFunctions{}};
    ShapedScene scene;
    AlphaPicture(scene.Picture(), 20, 10, 0, 0, 0, 128);
    gs::TPerPixelLayeredWindowMaker maker;
    EXPECT_FALSE(maker.IsEnabled());
    maker.SetPerPixelAlpha(true);
    maker.SetClickThrough(true);
    maker.Apply(scene.Window(), scene.Picture());
    EXPECT_EQ(scene.ExStyle() & kBoth, 0);
}
