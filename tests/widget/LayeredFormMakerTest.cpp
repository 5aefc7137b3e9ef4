// The two form makers: what reaches the window on Attach and on every changed setting, and
// a system without layered windows.

#include "LayeredRecorder.h"
#include "WidgetTesting.h"

#include "gui/widget/LayeredFormMaker.h"

#include <gtest/gtest.h>

#include <vector>

using namespace widgettest;

namespace {

constexpr LONG kBoth = WS_EX_LAYERED | WS_EX_TRANSPARENT;
constexpr vcl::TColor kPictureKey = RGB(255, 0, 255) | vcl::kAutoTransparentFlag;

} // namespace

TEST(LayeredFormMaker, AttachCutsOutThePicturesKey) {
    LayeredRecorder recorder;
    ShapedScene scene;
    KeyedPicture(scene.Picture(), 40, 30, RGB(10, 20, 30), RGB(255, 0, 255));
    gs::TLayeredFormMaker maker;
    ASSERT_TRUE(maker.IsEnabled());
    EXPECT_TRUE(maker.GetUseColorKey());
    maker.Attach(scene.image);

    EXPECT_EQ(maker.GetColorKey(), kPictureKey);
    EXPECT_EQ(scene.form->GetColor(), kPictureKey);
    EXPECT_EQ(scene.ExStyle() & kBoth, WS_EX_LAYERED);
    // Once for the new key, once more at the end of the protocol.
    ASSERT_EQ(recorder.attributes.size(), 2u);
    for (const AttributesCall& call : recorder.attributes) {
        EXPECT_EQ(call.window, scene.Window());
        EXPECT_EQ(call.key, static_cast<COLORREF>(kPictureKey));
        EXPECT_EQ(call.alpha, 255);
        EXPECT_EQ(call.flags, static_cast<DWORD>(LWA_COLORKEY));
    }
}

TEST(LayeredFormMaker, ANewValueReachesTheWindowAtOnceAndTheSameValueNever) {
    LayeredRecorder recorder;
    ShapedScene scene;
    KeyedPicture(scene.Picture(), 40, 30, RGB(10, 20, 30), RGB(255, 0, 255));
    gs::TLayeredFormMaker maker;
    // Not attached yet: only stored.
    maker.SetColorKey(RGB(1, 2, 3));
    maker.SetUseColorKey(false);
    maker.SetUseColorKey(true);
    EXPECT_TRUE(recorder.attributes.empty());
    maker.Attach(scene.image);
    recorder.Clear();
    scene.form->styleChanges = 0;

    maker.SetUseColorKey(true);
    maker.SetColorKey(kPictureKey);
    EXPECT_TRUE(recorder.attributes.empty());
    EXPECT_EQ(scene.form->styleChanges, 0);

    maker.SetColorKey(RGB(10, 20, 30));
    ASSERT_EQ(recorder.attributes.size(), 1u);
    EXPECT_EQ(recorder.attributes[0].key, static_cast<COLORREF>(RGB(10, 20, 30)));
    EXPECT_EQ(scene.form->GetColor(), RGB(10, 20, 30));

    // Key off: the window stops being layered, without a call.
    maker.SetUseColorKey(false);
    EXPECT_EQ(scene.ExStyle() & kBoth, 0);
    EXPECT_EQ(recorder.attributes.size(), 1u);
    maker.SetUseColorKey(true);
    EXPECT_EQ(scene.ExStyle() & kBoth, WS_EX_LAYERED);
    EXPECT_EQ(recorder.attributes.size(), 2u);

    maker.RemoveFromForm(scene.form.get());
    EXPECT_EQ(scene.ExStyle() & kBoth, 0);
}

TEST(PerPixelLayeredFormMaker, TheShadowsSettingsChooseThePathByThePicture) {
    struct Case {
        bool thirtyTwoBits;
        DWORD flags;
    };
    // As the shadows set it up: per-pixel alpha, click-through and the key on.
    for (const Case& c : {Case{false, ULW_COLORKEY}, Case{true, ULW_ALPHA}}) {
        LayeredRecorder recorder;
        ShapedScene scene;
        if (c.thirtyTwoBits)
            AlphaPicture(scene.Picture(), 40, 30, 0, 0, 0, 100);
        else
            KeyedPicture(scene.Picture(), 40, 30, RGB(10, 20, 30), RGB(255, 0, 255));
        gs::TPerPixelLayeredFormMaker maker;
        ASSERT_TRUE(maker.IsEnabled());
        EXPECT_TRUE(maker.GetUseColorKey());
        maker.SetDraggable(false);
        maker.SetPerPixelAlpha(true);
        maker.SetClickThrough(true);
        maker.SetColorKey(RGB(255, 0, 255));
        maker.SetUseColorKey(true);
        EXPECT_TRUE(recorder.updates.empty());
        maker.Attach(scene.image);

        const vcl::TColor key = c.thirtyTwoBits ? vcl::kAutoTransparentFlag : kPictureKey;
        EXPECT_EQ(maker.GetColorKey(), key);
        EXPECT_EQ(scene.form->GetColor(), key);
        EXPECT_EQ(scene.ExStyle() & kBoth, kBoth);
        ASSERT_EQ(recorder.updates.size(), 2u);
        for (const UpdateCall& call : recorder.updates) {
            EXPECT_EQ(call.flags, c.flags);
            EXPECT_EQ(call.blend, 0x01FF0000u);
            EXPECT_EQ(call.key, static_cast<COLORREF>(key));
            EXPECT_EQ(call.size.cx, 40);
        }
    }
}

TEST(PerPixelLayeredFormMaker, ANewValueReachesTheWindowAtOnceAndTheSameValueNever) {
    LayeredRecorder recorder;
    ShapedScene scene;
    AlphaPicture(scene.Picture(), 40, 30, 0, 0, 0, 100);
    gs::TPerPixelLayeredFormMaker maker;
    maker.SetPerPixelAlpha(true);
    maker.Attach(scene.image);
    recorder.Clear();

    maker.SetPerPixelAlpha(true);
    maker.SetUseColorKey(true);
    maker.SetClickThrough(false);
    maker.SetColorKey(maker.GetColorKey());
    EXPECT_TRUE(recorder.updates.empty());

    maker.SetClickThrough(true);
    EXPECT_TRUE(maker.GetClickThrough());
    ASSERT_EQ(recorder.updates.size(), 1u);
    EXPECT_EQ(recorder.updates[0].flags, static_cast<DWORD>(ULW_ALPHA));
    EXPECT_EQ(scene.ExStyle() & kBoth, kBoth);

    maker.SetPerPixelAlpha(false);
    ASSERT_EQ(recorder.updates.size(), 2u);
    EXPECT_EQ(recorder.updates[1].flags, static_cast<DWORD>(ULW_COLORKEY));

    maker.SetUseColorKey(false);
    EXPECT_EQ(recorder.updates.size(), 2u);
    EXPECT_EQ(scene.ExStyle() & kBoth, WS_EX_TRANSPARENT);

    maker.SetUseColorKey(true);
    maker.RemoveFromForm(scene.form.get());
    EXPECT_EQ(scene.ExStyle() & kBoth, 0);
}

TEST(FormMakers, WithoutLayeredWindowsTheFormStaysAnOrdinaryWindow) {
    gs::ScopedLayeredFunctions none{gs::LayeredFunctions{}};
    {
        ShapedScene scene;
        KeyedPicture(scene.Picture(), 40, 30, RGB(10, 20, 30), RGB(255, 0, 255));
        const vcl::TColor color = scene.form->GetColor();
        gs::TLayeredFormMaker maker;
        EXPECT_FALSE(maker.IsEnabled());
        EXPECT_TRUE(maker.Attach(scene.image));
        maker.SetUseColorKey(false);
        maker.SetUseColorKey(true);
        maker.SetColorKey(vcl::clRed);
        maker.RemoveFromForm(scene.form.get());
        EXPECT_EQ(scene.form->GetClientWidth(), 40);
        EXPECT_EQ(scene.form->GetColor(), color);
        EXPECT_EQ(scene.ExStyle() & kBoth, 0);
    }
    {
        ShapedScene scene;
        AlphaPicture(scene.Picture(), 40, 30, 0, 0, 0, 100);
        gs::TPerPixelLayeredFormMaker maker;
        EXPECT_FALSE(maker.IsEnabled());
        maker.SetPerPixelAlpha(true);
        maker.SetClickThrough(true);
        EXPECT_TRUE(maker.Attach(scene.image));
        maker.SetPerPixelAlpha(false);
        EXPECT_EQ(scene.form->GetClientWidth(), 40);
        EXPECT_EQ(scene.ExStyle() & kBoth, 0);
    }
}
