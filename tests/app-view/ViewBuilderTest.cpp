// The view builder on a real form under Wine, for each layout size, with the program's
// pictures read from the resource folder beside the test.

#include "app/monitor/ViewBuilder.h"
#include "app/monitor/PngReader.h"
#include "controls/ButtonTesting.h"
#include "gui/graphics/image.h"
#include "layout/Layout.h"
#include "vcl/core/Exceptions.h"
#include "vcl/win/BitmapResource.h"
#include "vclwin/TestControls.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The program's pictures, with the names of the files asked for kept in order.
struct RecordingPictures {
    std::vector<std::string> asked;

    gs::PictureSource Source() {
        return {GetResourceDir(), [this](const std::string& path, vcl::TBitmap& bitmap) {
                    asked.push_back(path.substr(GetResourceDir().size()));
                    LoadPngFile(path, bitmap);
                }};
    }
};

struct Board {
    int phases;
    int perGroup;
    const char* backgroundResource;
    int closeLeft;
    const char* bigFigure;
    int phaseLeft;
    const char* averageLine;
    const char* marginLine;
};

const Board kBoards[] = {
    {16, 2, "BG_MEDIUM", layout::kMedium.closeLeft, layout::kMedium.bigFigureFile,
     layout::kMedium.phasePictureLeft, layout::kMedium.averageLineFile,
     layout::kMedium.marginLineFile},
    {24, 4, "BG_LARGE", layout::kLarge.closeLeft, layout::kLarge.bigFigureFile,
     layout::kLarge.phasePictureLeft, layout::kLarge.averageLineFile,
     layout::kLarge.marginLineFile},
    {8, 2, "BG_SMALL", layout::kSmall.closeLeft, layout::kSmall.bigFigureFile,
     layout::kSmall.phasePictureLeft, layout::kSmall.averageLineFile,
     layout::kSmall.marginLineFile},
};

std::string Describe(const Board& board) {
    return std::to_string(board.phases) + " phases, " + std::to_string(board.perGroup) +
           " per group";
}

// The main form stand-in with its background bitmap, as the view assembly hands them over.
struct MainView {
    std::unique_ptr<vcl::TForm> form;
    vcl::TBitmap background;
    RecordingPictures pictures;
    std::unique_ptr<ViewBuilder> builder;

    explicit MainView(const Board& board) : form(wintest::NewForm(60, 60, 800, 347)) {
        vcl::LoadBitmapResource(&background, GetModuleHandleA(nullptr), board.backgroundResource);
        builder = std::make_unique<ViewBuilder>(form.get(), &background,
                                                gs::ChooseLayout(board.phases, board.perGroup),
                                                pictures.Source());
    }
};

bool SamePixels(const vcl::TBitmap& a, const vcl::TBitmap& b) {
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight() ||
        a.GetPixelFormat() != b.GetPixelFormat())
        return false;
    const int rowBytes = a.GetWidth() * (a.GetPixelFormat() == vcl::pf32bit ? 4 : 3);
    for (int y = 0; y < a.GetHeight(); ++y)
        if (std::memcmp(a.ScanLine(y), b.ScanLine(y), rowBytes) != 0)
            return false;
    return true;
}

TEST(ViewBuilder, EachLayoutPlacesItsCloseButtonAndPictures) {
    for (const Board& board : kBoards) {
        SCOPED_TRACE(Describe(board));
        MainView view(board);

        gs::GsButton* close = view.builder->CreateCloseButton();
        EXPECT_EQ(close->GetOwner(), view.form.get());
        EXPECT_EQ(close->GetParent(), view.form.get());
        EXPECT_EQ(close->GetBoundsRect(), vcl::Bounds(board.closeLeft, 15, 24, 24));
        EXPECT_EQ(close->GetHint(), "Close");
        EXPECT_TRUE(close->GetShowHint());
        EXPECT_EQ(close->GetCaption(), "");
        EXPECT_EQ(close->GetInputBkgnd(), &view.background);
        EXPECT_TRUE(close->GetVisible());
        EXPECT_TRUE(close->GetAppearance()->GetDisabled()->Empty()) << "no disabled picture";
        EXPECT_EQ(view.pictures.asked, (std::vector<std::string>{"close_n.png", "close_d.png",
                                                                 "close_o.png", "close_f.png"}));
        EXPECT_FALSE(close->GetAppearance()->GetFocused()->Empty());
        EXPECT_TRUE(
            SamePixels(*close->GetAppearance()->GetActive(), *close->GetAppearance()->GetFocused()))
            << "focused under the mouse: the focused picture";

        view.pictures.asked.clear();
        gs::GsImage* figure = view.builder->CreateBigFigure();
        EXPECT_EQ(view.pictures.asked, std::vector<std::string>{board.bigFigure});
        vcl::TBitmap* figurePicture = figure->GetPicture()->GetBitmap();
        EXPECT_EQ(figure->GetBoundsRect(),
                  vcl::Bounds(53, 68, figurePicture->GetWidth(), figurePicture->GetHeight()));
        EXPECT_TRUE(figure->GetAlphaChannel());
        EXPECT_GT(figurePicture->GetWidth(), 0);

        view.pictures.asked.clear();
        gs::GsImage* phase = view.builder->CreatePhasePicture();
        EXPECT_EQ(view.pictures.asked, std::vector<std::string>{"phase.png"});
        vcl::TBitmap* phasePicture = phase->GetPicture()->GetBitmap();
        EXPECT_EQ(
            phase->GetBoundsRect(),
            vcl::Bounds(board.phaseLeft, 250, phasePicture->GetWidth(), phasePicture->GetHeight()));

        view.pictures.asked.clear();
        gs::GsImage* temp = view.builder->CreateTempPicture();
        EXPECT_EQ(view.pictures.asked, std::vector<std::string>{"temp_pic.png"});
        EXPECT_EQ(temp->GetLeft(), 26);
        EXPECT_EQ(temp->GetTop(), 66);
    }
}

TEST(ViewBuilder, ModeRadioButtonsHaveAnEmptyHintThatStillShows) {
    MainView view(kBoards[0]);
    gs::GsRadioButton* radio = view.builder->CreateModeRadioButton(377, 46);
    EXPECT_EQ(radio->GetParent(), view.form.get());
    EXPECT_EQ(radio->GetLeft(), 377);
    EXPECT_EQ(radio->GetTop(), 46);
    EXPECT_EQ(radio->GetHint(), "");
    EXPECT_TRUE(radio->GetShowHint());
    EXPECT_EQ(radio->GetCaption(), "");
    EXPECT_EQ(radio->GetGroupIndex(), 0);
    EXPECT_EQ(radio->GetInputBkgnd(), &view.background);
    EXPECT_TRUE(radio->GetVisible());
    EXPECT_EQ(view.pictures.asked,
              (std::vector<std::string>{"radio_button_n.png", "radio_button_o.png",
                                        "radio_button_f.png", "radio_button_chack_n.png",
                                        "radio_button_chack_o.png", "radio_button_chack_f.png"}));
    gs::GsRadioButtonAppearance* appearance = radio->GetAppearance();
    EXPECT_FALSE(appearance->GetUnchecked()->GetRaised()->Empty());
    EXPECT_FALSE(appearance->GetUnchecked()->GetHovered()->Empty());
    EXPECT_FALSE(appearance->GetChecked()->GetRaised()->Empty());
    EXPECT_FALSE(appearance->GetChecked()->GetHovered()->Empty());
    for (gs::GsButtonAppearance* set : {appearance->GetUnchecked(), appearance->GetChecked()}) {
        EXPECT_FALSE(set->GetFocused()->Empty());
        EXPECT_TRUE(SamePixels(*set->GetActive(), *set->GetFocused()))
            << "focused under the mouse: the focused picture";
    }
    EXPECT_EQ(radio->GetFont()->GetColor(), (vcl::RGB)(204, 204, 204));
}

// What a mode radio button at its place on the shown form paints, with the keyboard's focus,
// against what it would paint with each of two pictures over the form's background.
struct FocusedLook {
    std::unique_ptr<vcl::TBitmap> shown;
    std::unique_ptr<vcl::TBitmap> focusedFace;
    std::unique_ptr<vcl::TBitmap> hoveredFace;
};

FocusedLook ShowFocused(MainView& view, gs::GsRadioButton* radio, const std::string& focusedFile,
                        const std::string& hoveredFile) {
    radio->SetTabStop(true);
    view.form->Show();
    SetForegroundWindow(view.form->GetHandle());
    radio->SetFocus();
    EXPECT_TRUE(wintest::PumpUntil([&] { return radio->Focused(); }));
    EXPECT_EQ(radio->GetState(), gs::GsButtonState::Focused);
    radio->Repaint();
    FocusedLook look;
    look.shown = buttontest::WindowPixels(radio->GetHandle());
    const auto face = [&](const std::string& file) {
        vcl::TBitmap picture;
        LoadPngFile(GetResourceDir() + file, picture);
        return buttontest::ExpectedFace(&view.background, radio->GetBoundsRect(), &picture, "",
                                        nullptr, nullptr, 0);
    };
    look.focusedFace = face(focusedFile);
    look.hoveredFace = face(hoveredFile);
    return look;
}

// Pixels whose colour differs by more than a faint change in some channel.
int ClearlyDifferent(const vcl::TBitmap& a, const vcl::TBitmap& b) {
    int count = 0;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x) {
            const testpixels::Bgr p = testpixels::At24(a, x, y);
            const testpixels::Bgr q = testpixels::At24(b, x, y);
            for (int c = 0; c < 3; ++c)
                if (std::abs(p[c] - q[c]) > 48) {
                    ++count;
                    break;
                }
        }
    return count;
}

TEST(ViewBuilder, AFocusedModeButtonShowsItsFocusedPictureFarFromItsHoveredLook) {
    struct Case {
        bool checked;
        const char* focused;
        const char* hovered;
    };
    for (const Case& c : {Case{false, "radio_button_f.png", "radio_button_o.png"},
                          Case{true, "radio_button_chack_f.png", "radio_button_chack_o.png"}}) {
        SCOPED_TRACE(c.focused);
        MainView view(kBoards[0]);
        gs::GsRadioButton* radio = view.builder->CreateModeRadioButton(377, 46);
        radio->SetChecked(c.checked);
        const FocusedLook look = ShowFocused(view, radio, c.focused, c.hovered);
        EXPECT_EQ(buttontest::CountDifferences(*look.shown, *look.focusedFace, "focused"), 0);
        const int pixels = look.shown->GetWidth() * look.shown->GetHeight();
        EXPECT_GT(ClearlyDifferent(*look.shown, *look.hoveredFace), pixels / 6)
            << "the focus hardly shows beside the hovered look";
    }
}

TEST(ViewBuilder, WithoutFocusedPicturesTheFocusShowsTheHoveredOnes) {
    MainView view(kBoards[0]);
    // Every picture but the focused ones, which are not there.
    const gs::PictureSource pictures{
        GetResourceDir(), [](const std::string& path, vcl::TBitmap& bitmap) {
            if (path.size() > 6 && path.compare(path.size() - 6, 6, "_f.png") == 0)
                throw vcl::EFOpenError("Cannot open file " + path);
            LoadPngFile(path, bitmap);
        }};
    ViewBuilder builder(view.form.get(), &view.background, gs::ChooseLayout(16, 2), pictures);
    gs::GsButton* close = builder.CreateCloseButton();
    EXPECT_TRUE(close->GetAppearance()->GetFocused()->Empty());
    EXPECT_TRUE(close->GetAppearance()->GetActive()->Empty());
    gs::GsRadioButton* radio = builder.CreateModeRadioButton(377, 46);
    radio->SetChecked(true);
    for (gs::GsButtonAppearance* set :
         {radio->GetAppearance()->GetUnchecked(), radio->GetAppearance()->GetChecked()}) {
        EXPECT_TRUE(set->GetFocused()->Empty());
        EXPECT_TRUE(set->GetActive()->Empty());
    }
    const FocusedLook look =
        ShowFocused(view, radio, "radio_button_chack_f.png", "radio_button_chack_o.png");
    EXPECT_EQ(buttontest::CountDifferences(*look.shown, *look.hoveredFace, "hovered"), 0);
}

TEST(ViewBuilder, ModeLabelsStartInTheColoursOfAModeNotSelected) {
    MainView view(kBoards[1]);
    gs::GsLabel* label = view.builder->CreateModeLabel(401, 47);
    EXPECT_EQ(label->GetParent(), view.form.get());
    EXPECT_EQ(label->GetLeft(), 401);
    EXPECT_EQ(label->GetTop(), 47);
    EXPECT_EQ(label->GetFont()->GetName(), "Arial");
    EXPECT_EQ(label->GetFont()->GetColor(), (vcl::RGB)(51, 92, 92));
    EXPECT_EQ(label->GetFont()->GetHeight(), -11);
    EXPECT_TRUE(label->GetFont()->GetStyle().Contains(vcl::fsBold));
    EXPECT_TRUE(label->GetTransparent());
    gs::GsRadiation* radiation = label->GetRadiation();
    EXPECT_EQ(radiation->GetColor(), (vcl::RGB)(38, 61, 61));
    EXPECT_EQ(radiation->GetSpread(), 255);
    EXPECT_EQ(radiation->GetRadius(), 2u);
    EXPECT_EQ(radiation->GetX(), 0);
    EXPECT_EQ(radiation->GetY(), 0);
}

TEST(ViewBuilder, ScaleLinesAreBlendedIntoTheBackgroundAtTheirLevels) {
    for (const Board& board : kBoards) {
        SCOPED_TRACE(Describe(board));
        MainView view(board);
        vcl::TBitmap expected;
        expected.Assign(&view.background);
        vcl::TBitmap average;
        vcl::TBitmap margin;
        LoadPngFile(GetResourceDir() + board.averageLine, average);
        LoadPngFile(GetResourceDir() + board.marginLine, margin);
        const auto blend = [&](const vcl::TBitmap& line, int left, int top) {
            gs::BlendLayer(&expected, vcl::Bounds(left, top, line.GetWidth(), line.GetHeight()),
                           &line, vcl::TPoint{0, 0}, 255);
        };
        blend(average, 55, 162);
        blend(margin, 57, 135);
        blend(margin, 55, 192);

        view.builder->DrawScaleLines(&view.background);
        EXPECT_EQ(view.pictures.asked,
                  (std::vector<std::string>{board.averageLine, board.marginLine}));
        EXPECT_EQ(view.background.GetPixelFormat(), vcl::pf24bit);
        EXPECT_TRUE(SamePixels(view.background, expected));
        vcl::TBitmap original;
        vcl::LoadBitmapResource(&original, GetModuleHandleA(nullptr), board.backgroundResource);
        original.SetPixelFormat(vcl::pf24bit);
        EXPECT_FALSE(SamePixels(view.background, original)) << "the lines changed nothing";
    }
}

TEST(ViewBuilder, AMissingPictureRaisesTheFileOpenErrorNamingIt) {
    auto form = std::unique_ptr<vcl::TForm>(wintest::NewForm());
    const gs::PictureSource nowhere{GetResourceDir() + "missing\\", &LoadPngFile};
    try {
        CreateImage(form.get(), nowhere, "phase.png", 0, 0);
        FAIL() << "no error";
    } catch (const vcl::EFOpenError& error) {
        EXPECT_NE(std::string(error.what()).find("phase.png"), std::string::npos) << error.what();
    }
}

} // namespace
