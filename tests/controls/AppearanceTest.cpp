// Appearance sets over real bitmaps, on every build: the bitmap each state shows, the
// change reports with their indices, and copying between sets.

#include "gui/controls/GsButtonAppearance.h"
#include "gui/controls/GsRadioButtonAppearance.h"
#include "support/Pixels.h"
#include "vcl/core/Exceptions.h"
#include "vcl/core/Font.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using gs::GsButtonAppearance;
using gs::GsButtonState;
using gs::GsRadioButtonAppearance;
using testpixels::Filled32;

namespace {

// Every change report: which set and which index.
struct Reports {
    std::vector<std::pair<vcl::TObject*, int>> seen;
    void Changed(vcl::TObject* sender, int index) { seen.emplace_back(sender, index); }
    gs::TAppearanceChangeEvent Handler() {
        return gs::TAppearanceChangeEvent(this, &Reports::Changed);
    }
    std::vector<int> Indices() const {
        std::vector<int> indices;
        for (const auto& s : seen)
            indices.push_back(s.second);
        return indices;
    }
};

// A picture loaded into a bitmap the way the picture loader does it: 32-bit, then sized,
// then its pixels.
void Load(vcl::TBitmap* bitmap, int width, int height, int blue) {
    bitmap->SetPixelFormat(vcl::pf32bit);
    bitmap->SetSize(width, height);
    testpixels::Put32(*bitmap, 0, 0, {blue, 0, 0, 255});
    bitmap->Changed();
}

} // namespace

TEST(ButtonAppearance, EachStateShowsItsBitmapOrTheFallBack) {
    GsButtonAppearance appearance;
    Load(appearance.GetRaised(), 4, 3, 10);
    Load(appearance.GetHovered(), 4, 3, 30);
    struct Case {
        int state;
        vcl::TBitmap* bitmap;
        int shown;
    } const cases[] = {
        {0, appearance.GetRaised(), 0},  {1, appearance.GetHovered(), 2},
        {2, appearance.GetHovered(), 2}, {3, appearance.GetRaised(), 0},
        {4, appearance.GetHovered(), 2}, {5, appearance.GetHovered(), 2},
        {7, appearance.GetRaised(), 0},  {-1, appearance.GetRaised(), 0},
    };
    for (const auto& c : cases) {
        for (bool checked : {false, true}) {
            int shown = -5;
            EXPECT_EQ(appearance.GetStateBitmap(checked, c.state, shown), c.bitmap) << c.state;
            EXPECT_EQ(shown, c.shown) << c.state;
        }
    }
    // A bitmap with a width but no height is empty too.
    appearance.GetActive()->SetPixelFormat(vcl::pf32bit);
    appearance.GetActive()->SetSize(4, 0);
    int shown = -5;
    EXPECT_EQ(appearance.GetStateBitmap(false, 5, shown), appearance.GetHovered());
    EXPECT_EQ(shown, 2);
}

TEST(ButtonAppearance, NothingLoadedShowsTheEmptyRaisedBitmap) {
    GsButtonAppearance appearance;
    int shown = -5;
    vcl::TBitmap* bitmap = appearance.GetStateBitmap(false, 1, shown);
    EXPECT_EQ(bitmap, appearance.GetRaised());
    EXPECT_TRUE(bitmap->Empty());
    EXPECT_EQ(shown, 0);
}

TEST(ButtonAppearance, ReportsEveryBitmapChangeWithItsIndex) {
    Reports reports;
    GsButtonAppearance appearance(reports.Handler());
    Load(appearance.GetHovered(), 5, 5, 1); // format, size, pixels
    EXPECT_EQ(reports.Indices(), (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(reports.seen.front().first, &appearance);

    // A setter copies (reported by the bitmap) and then reports once more itself; each
    // setter writes its own state.
    vcl::TBitmap source;
    Filled32(source, 3, 2, {1, 2, 3, 255});
    struct Setter {
        void (GsButtonAppearance::*set)(const vcl::TBitmap*);
        vcl::TBitmap* (GsButtonAppearance::*get)() const;
        int index;
    } const setters[] = {
        {&GsButtonAppearance::SetRaised, &GsButtonAppearance::GetRaised, 0},
        {&GsButtonAppearance::SetSunken, &GsButtonAppearance::GetSunken, 1},
        {&GsButtonAppearance::SetHovered, &GsButtonAppearance::GetHovered, 2},
        {&GsButtonAppearance::SetDisabled, &GsButtonAppearance::GetDisabled, 3},
        {&GsButtonAppearance::SetFocused, &GsButtonAppearance::GetFocused, 4},
        {&GsButtonAppearance::SetActive, &GsButtonAppearance::GetActive, 5},
    };
    for (const Setter& s : setters) {
        reports.seen.clear();
        (appearance.*s.set)(&source);
        EXPECT_EQ(reports.Indices(), (std::vector<int>{s.index, s.index}));
        const vcl::TBitmap* held = (appearance.*s.get)();
        EXPECT_NE(held, &source) << "copied, not taken";
        EXPECT_EQ(held->GetWidth(), 3);
        EXPECT_EQ(testpixels::At32(*held, 1, 1), (testpixels::Bgra{1, 2, 3, 255}));
    }
}

TEST(ButtonAppearance, CopiesIntoAnotherButtonAppearanceOnly) {
    GsButtonAppearance source;
    Load(source.GetRaised(), 4, 3, 11);
    Load(source.GetDisabled(), 4, 3, 44);
    Reports reports;
    GsButtonAppearance target(reports.Handler());
    Load(target.GetSunken(), 9, 9, 99);
    reports.seen.clear();
    target.Assign(&source);
    EXPECT_EQ(target.GetRaised()->GetWidth(), 4);
    EXPECT_EQ(testpixels::At32(*target.GetDisabled(), 0, 0)[0], 44);
    EXPECT_TRUE(target.GetSunken()->Empty()) << "an empty source bitmap empties the target's";
    EXPECT_EQ(reports.Indices(), (std::vector<int>{0, 1, 2, 3, 4, 5}));

    GsRadioButtonAppearance radio;
    vcl::TFont font;
    EXPECT_THROW(radio.Assign(&source), vcl::EInvalidCast);
    EXPECT_THROW(font.Assign(&source), vcl::EInvalidCast);
    EXPECT_THROW(source.Assign(&radio), vcl::EInvalidCast);
    EXPECT_THROW(source.Assign(&font), vcl::EConvertError);
    EXPECT_EQ(source.GetRaised()->GetWidth(), 4) << "nothing copied";
}

TEST(RadioButtonAppearance, CheckedSetReportsFromSixAndShowsWhenItHasABitmap) {
    Reports reports;
    GsRadioButtonAppearance appearance(reports.Handler());
    Load(appearance.GetUnchecked()->GetRaised(), 4, 3, 1);
    Load(appearance.GetUnchecked()->GetHovered(), 4, 3, 2);
    EXPECT_EQ(reports.Indices(), (std::vector<int>{0, 0, 0, 2, 2, 2}));
    reports.seen.clear();
    Load(appearance.GetChecked()->GetRaised(), 4, 3, 3);
    Load(appearance.GetChecked()->GetHovered(), 4, 3, 4);
    EXPECT_EQ(reports.Indices(), (std::vector<int>{6, 6, 6, 8, 8, 8}));
    EXPECT_EQ(reports.seen.front().first, &appearance);

    struct Case {
        bool checked;
        int state;
        vcl::TBitmap* bitmap;
        int shown;
    } const cases[] = {
        {false, 0, appearance.GetUnchecked()->GetRaised(), 0},
        {false, 1, appearance.GetUnchecked()->GetHovered(), 2},
        {true, 0, appearance.GetChecked()->GetRaised(), 6},
        {true, 2, appearance.GetChecked()->GetHovered(), 8},
        {true, 5, appearance.GetChecked()->GetHovered(), 8},
        {true, 3, appearance.GetChecked()->GetRaised(), 6},
    };
    for (const auto& c : cases) {
        int shown = -5;
        EXPECT_EQ(appearance.GetStateBitmap(c.checked, c.state, shown), c.bitmap)
            << c.checked << " " << c.state;
        EXPECT_EQ(shown, c.shown) << c.checked << " " << c.state;
    }

    // Without its Hovered bitmap the checked set falls back to its own Raised (6); with an
    // empty checked set a checked button shows the unchecked set.
    appearance.GetChecked()->GetHovered()->SetSize(0, 0);
    int shown = -5;
    EXPECT_EQ(appearance.GetStateBitmap(true, 2, shown), appearance.GetChecked()->GetRaised());
    EXPECT_EQ(shown, 6);
    appearance.GetChecked()->GetRaised()->SetSize(0, 0);
    EXPECT_EQ(appearance.GetStateBitmap(true, 2, shown), appearance.GetUnchecked()->GetHovered());
    EXPECT_EQ(shown, 2);
}

TEST(RadioButtonAppearance, CopiesBothSetsAndKeepsItsOwn) {
    GsRadioButtonAppearance source;
    Load(source.GetUnchecked()->GetRaised(), 4, 3, 1);
    Load(source.GetChecked()->GetHovered(), 4, 3, 8);
    Reports reports;
    GsRadioButtonAppearance target(reports.Handler());
    GsButtonAppearance* ownChecked = target.GetChecked();
    target.Assign(&source);
    EXPECT_EQ(testpixels::At32(*target.GetUnchecked()->GetRaised(), 0, 0)[0], 1);
    EXPECT_EQ(testpixels::At32(*target.GetChecked()->GetHovered(), 0, 0)[0], 8);
    EXPECT_EQ(reports.Indices(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));

    // A set given to the setter is copied into the one the appearance made.
    GsButtonAppearance loose;
    Load(loose.GetRaised(), 2, 2, 77);
    target.SetChecked(&loose);
    EXPECT_EQ(target.GetChecked(), ownChecked);
    EXPECT_EQ(testpixels::At32(*target.GetChecked()->GetRaised(), 0, 0)[0], 77);
    target.SetUnchecked(target.GetUnchecked()); // itself: nothing happens
    EXPECT_EQ(target.GetUnchecked()->GetRaised()->GetWidth(), 4);

    vcl::TFont font;
    EXPECT_THROW(font.Assign(&target), vcl::EInvalidCast);
    EXPECT_THROW(loose.Assign(&target), vcl::EInvalidCast);
}
