#include "vcl/core/Font.h"
#include "vcl/core/Bitmap.h"
#include "vcl/core/Exceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace vcl;

namespace {

struct ChangeCounter {
    int changes = 0;
    TObject* sender = nullptr;
    void OnChange(TObject* s) {
        ++changes;
        sender = s;
    }
};

} // namespace

TEST(Font, StartsAsTheFormsDefaultFont) {
    TFont font;
    EXPECT_EQ(font.GetName(), "MS Sans Serif");
    EXPECT_EQ(font.GetHeight(), -11);
    EXPECT_EQ(font.GetSize(), 8);
    EXPECT_TRUE(font.GetStyle().Empty());
    EXPECT_EQ(font.GetColor(), clWindowText);
    EXPECT_EQ(font.GetQuality(), fqDefault);
}

TEST(Font, EverySetterFiresOnceForANewValueAndNeverForTheSameOne) {
    struct Case {
        const char* what;
        std::function<void(TFont&)> set;
    };
    const std::vector<Case> cases = {
        {"name", [](TFont& f) { f.SetName("Arial"); }},
        {"height", [](TFont& f) { f.SetHeight(-12); }},
        {"size", [](TFont& f) { f.SetSize(10); }},
        {"style",
         [](TFont& f) {
             f.SetStyle(TFontStyles{fsBold, fsItalic});
         }},
        {"color", [](TFont& f) { f.SetColor(RGB(241, 43, 40)); }},
        {"charset", [](TFont& f) { f.SetCharset(0); }},
        {"pitch", [](TFont& f) { f.SetPitch(fpFixed); }},
        {"quality", [](TFont& f) { f.SetQuality(fqAntialiased); }},
    };
    for (const Case& c : cases) {
        TFont font;
        ChangeCounter counter;
        font.SetOnChange(TNotifyEvent(&counter, &ChangeCounter::OnChange));
        c.set(font);
        EXPECT_EQ(counter.changes, 1) << c.what;
        EXPECT_EQ(counter.sender, &font) << c.what;
        c.set(font);
        EXPECT_EQ(counter.changes, 1) << c.what << " set again";
    }
}

TEST(Font, SizeAndHeightConvertAtNinetySixPixelsPerInch) {
    struct Case {
        int size;
        int height;
    };
    for (const Case& c : std::vector<Case>{{8, -11}, {9, -12}, {10, -13}, {12, -16}, {0, 0}}) {
        TFont font;
        font.SetSize(c.size);
        EXPECT_EQ(font.GetHeight(), c.height) << c.size;
        EXPECT_EQ(font.GetSize(), c.size) << c.size;
    }
}

TEST(Font, AssignCopiesEverythingAndFiresOnceOnlyWhenSomethingDiffers) {
    TFont source;
    source.SetName("Arial");
    source.SetHeight(-12);
    source.SetStyle(TFontStyles{fsBold});
    source.SetColor(RGB(205, 205, 205));
    source.SetQuality(fqNonAntialiased);

    TFont target;
    ChangeCounter counter;
    target.SetOnChange(TNotifyEvent(&counter, &ChangeCounter::OnChange));
    target.Assign(&source);
    EXPECT_EQ(counter.changes, 1);
    EXPECT_TRUE(target.SameFace(source));
    EXPECT_EQ(target.GetColor(), RGB(205, 205, 205));
    EXPECT_TRUE(target.GetStyle().Contains(fsBold));

    target.Assign(&source);
    EXPECT_EQ(counter.changes, 1);

    // The event stays with the target; only values travel.
    EXPECT_FALSE(source.GetOnChange());
}

TEST(Font, SameFaceIgnoresOnlyTheColour) {
    TFont a;
    TFont b;
    b.SetColor(clRed);
    EXPECT_TRUE(a.SameFace(b));
    b.SetStyle(TFontStyles{fsUnderline});
    EXPECT_FALSE(a.SameFace(b));
}

TEST(Font, AssigningSomethingElseIsAConversionError) {
    TFont font;
    TBitmap bitmap;
    try {
        font.Assign(&bitmap);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a TBitmap to a TFont");
    }
    EXPECT_THROW(font.Assign(nullptr), EConvertError);
}

TEST(Font, MulDivRoundsHalfAwayFromZero) {
    struct Case {
        int a, b, c, expected;
    };
    for (const Case& c : std::vector<Case>{{8, 96, 72, 11},
                                           {-11, 72, 96, -8},
                                           {1, 1, 2, 1},
                                           {-1, 1, 2, -1},
                                           {3, 1, -2, -2},
                                           {5, 5, 0, 0}}) {
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
    }
}
