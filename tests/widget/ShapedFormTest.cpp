// The shaped form maker on real forms: the attach protocol and its order, the design
// warnings, the erase suppression and the drag delegate's hooking of the picture.

#include "WidgetTesting.h"

#include "gui/widget/LayeredFormMaker.h"
#include "gui/widget/TShapedForm.h"
#include "rtl/MessageBox.h"
#include "vclwin/TestControls.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace widgettest;
using testing::AllOf;
using testing::HasSubstr;
using Lines = std::vector<std::string>;

namespace {

std::string Hex(vcl::TColor c) {
    char text[16];
    std::snprintf(text, sizeof(text), "%08X", static_cast<unsigned>(c));
    return text;
}

// A maker that writes down each step of the attach protocol as it happens, with what the
// form and the picture look like at that moment.
class StepMaker : public gs::TShapedFormMaker {
public:
    Lines steps;
    vcl::TMouseEvent ownMouseDown; // the picture's handler before Attach

    void ApplyToForm(vcl::TForm* form, vcl::TImage* image) override {
        const bool dragHooked = !(image->GetOnMouseDown() == ownMouseDown);
        const bool procHooked = !(form->GetWindowProc() == m_formProcBefore);
        steps.push_back(std::string("ApplyToForm") + (dragHooked ? " drag" : "") +
                        (procHooked ? " proc" : ""));
    }
    void RemoveFromForm(vcl::TForm*) override { steps.push_back("RemoveFromForm"); }
    void SetColorKey(vcl::TColor key) override {
        steps.push_back("SetColorKey " + Hex(key) + (IsAttached() ? " attached" : ""));
        m_key = key;
    }
    vcl::TColor GetColorKey() const override { return m_key; }

    void Remember(vcl::TForm* form, vcl::TImage* image) {
        m_formProcBefore = form->GetWindowProc();
        ownMouseDown = image->GetOnMouseDown();
    }

protected:
    void PrepareForm() override {
        steps.push_back("PrepareForm");
        TShapedFormMaker::PrepareForm();
    }
    std::unique_ptr<gs::TDragDelegate> CreateDragDelegate() override {
        steps.push_back("CreateDragDelegate");
        return nullptr;
    }

private:
    vcl::TWndMethod m_formProcBefore;
    vcl::TColor m_key = 0;
};

struct Boxes {
    std::vector<rtl::MessageBoxRequest> shown;
    rtl::MessageBoxHandler previous;
    Boxes() {
        previous = rtl::SetMessageBoxHandler([this](const rtl::MessageBoxRequest& request) {
            shown.push_back(request);
            return IDOK;
        });
    }
    ~Boxes() { rtl::SetMessageBoxHandler(previous); }
};

} // namespace

TEST(ShapedFormMaker, AttachRefusesAMissingImageAndAnImageOnNoForm) {
    StepMaker maker;
    EXPECT_FALSE(maker.Attach(nullptr));
    std::unique_ptr<vcl::TImage> loose(new vcl::TImage(nullptr));
    EXPECT_FALSE(maker.Attach(loose.get()));
    EXPECT_FALSE(maker.IsAttached());
    EXPECT_TRUE(maker.steps.empty());
    // An image on a control on a form: the form is found through the chain of parents.
    ShapedScene scene;
    auto* panel = new wintest::Panel(scene.form.get(), scene.form.get(), vcl::Bounds(0, 0, 9, 9),
                                     vcl::clBlack);
    scene.image->SetParent(panel);
    EXPECT_EQ(gs::TShapedFormMaker::FindParentForm(scene.image), scene.form.get());
    EXPECT_EQ(gs::TShapedFormMaker::FindParentForm(scene.form.get()), nullptr);
}

TEST(ShapedFormMaker, AttachShapesTheFormStepByStep) {
    ShapedScene scene;
    // The picture's bottom-left pixel is the key, whatever key was set before.
    KeyedPicture(scene.Picture(), 61, 27, RGB(10, 20, 30), RGB(1, 2, 3));
    wintest::Recorder own;
    scene.image->SetOnMouseDown(vcl::TMouseEvent(&own, &wintest::Recorder::Down));
    StepMaker maker;
    maker.SetColorKey(RGB(255, 0, 255));
    maker.Remember(scene.form.get(), scene.image);
    maker.steps.clear();

    EXPECT_TRUE(maker.Attach(scene.image));
    EXPECT_EQ(maker.steps, (Lines{"PrepareForm", "SetColorKey 02030201 attached",
                                  "CreateDragDelegate", "ApplyToForm drag proc"}));
    EXPECT_TRUE(maker.IsAttached());
    EXPECT_EQ(maker.GetForm(), scene.form.get());
    EXPECT_EQ(maker.GetImage(), scene.image);
    EXPECT_EQ(scene.form->GetClientWidth(), 61);
    EXPECT_EQ(scene.form->GetClientHeight(), 27);
    EXPECT_TRUE(scene.image->GetAutoSize());
    EXPECT_TRUE(scene.form->GetControlStyle().Contains(vcl::csOpaque));
    EXPECT_EQ(scene.Picture()->GetTransparentMode(), vcl::tmAuto);
    RECT client = {};
    GetClientRect(scene.Window(), &client);
    EXPECT_EQ(client.right, 61);
    EXPECT_EQ(client.bottom, 27);
}

TEST(ShapedFormMaker, ABorderedFormIsReportedAndShapedAnyway) {
    Boxes boxes;
    ShapedScene scene;
    scene.form->SetBorderStyle(vcl::bsSingle);
    // Wide enough for a window with a caption, which the system keeps from getting narrower.
    KeyedPicture(scene.Picture(), 240, 130, RGB(10, 20, 30), RGB(255, 0, 255));
    gs::TLayeredFormMaker maker;
    EXPECT_TRUE(maker.Attach(scene.image));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "BorderStyle is not set to bsNone");
    EXPECT_EQ(boxes.shown[0].caption, "ShapedForm");
    EXPECT_EQ(boxes.shown[0].kind, rtl::MessageBoxKind::Plain);
    EXPECT_EQ(scene.form->GetClientWidth(), 240);
    EXPECT_EQ(scene.form->GetClientHeight(), 130);
    EXPECT_NE(scene.ExStyle() & WS_EX_LAYERED, 0);
}

TEST(ShapedFormMakerDeathTest, AScaledFormIsReportedAndStopsTheProgram) {
    const auto attachToScaledForm = [] {
        _putenv("KVELTA_MESSAGE_BOXES=stderr");
        rtl::SetMessageBoxHandler({});
        ShapedScene scene;
        scene.form->SetScaled(true);
        KeyedPicture(scene.Picture(), 4, 4, vcl::clBlack, vcl::clWhite);
        gs::TLayeredFormMaker maker;
        maker.Attach(scene.image);
    };
    EXPECT_EXIT(attachToScaledForm(), testing::ExitedWithCode(3),
                AllOf(HasSubstr("[ShapedForm] Scaled is not set to false"),
                      HasSubstr("Assertion failed: m_form->Scaled == false, file "
                                "src\\gui\\widget\\TShapedForm, line "),
                      HasSubstr("Abnormal program termination")));
}

TEST(ShapedFormMakerDeathTest, AttachingTwiceIsABrokenPrecondition) {
    const auto attachTwice = [] {
        _putenv("KVELTA_MESSAGE_BOXES=stderr");
        rtl::SetMessageBoxHandler({});
        ShapedScene scene;
        KeyedPicture(scene.Picture(), 4, 4, vcl::clBlack, vcl::clWhite);
        gs::TLayeredFormMaker maker;
        maker.Attach(scene.image);
        maker.Attach(scene.image);
    };
    EXPECT_EXIT(attachTwice(), testing::ExitedWithCode(3),
                HasSubstr("Assertion failed: !IsAttached(), file src\\gui\\widget\\TShapedForm, "
                          "line "));
    const auto attachDelegateTwice = [] {
        _putenv("KVELTA_MESSAGE_BOXES=stderr");
        rtl::SetMessageBoxHandler({});
        ShapedScene scene;
        gs::TNormalDrag drag;
        drag.Attach(scene.form.get(), scene.image);
        drag.Attach(scene.form.get(), scene.image);
    };
    EXPECT_EXIT(attachDelegateTwice(), testing::ExitedWithCode(3),
                HasSubstr("Assertion failed: !IsAttached(), file src\\gui\\widget\\TShapedForm, "
                          "line "));
}

TEST(ShapedFormMaker, TheFormNeverErasesItsBackgroundAndSeesEverythingElse) {
    ShapedScene scene;
    KeyedPicture(scene.Picture(), 40, 30, RGB(10, 20, 30), RGB(255, 0, 255));
    gs::TLayeredFormMaker maker;
    maker.Attach(scene.image);
    scene.form->Show();
    UpdateWindow(scene.Window());
    scene.form->erases = 0;
    scene.form->paints = 0;

    HDC dc = GetDC(scene.Window());
    EXPECT_EQ(SendMessageA(scene.Window(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
    ReleaseDC(scene.Window(), dc);
    RedrawWindow(scene.Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_EQ(scene.form->erases, 0);
    EXPECT_GE(scene.form->paints, 1);
    // Any other message goes on to the form unchanged.
    EXPECT_EQ(SendMessageA(scene.Window(), WM_NCHITTEST, 0, MAKELPARAM(305, 305)), HTCLIENT);
}

TEST(ShapedFormMaker, KeepingTheEraseLeavesTheWindowProcedureAlone) {
    ShapedScene scene;
    KeyedPicture(scene.Picture(), 40, 30, RGB(10, 20, 30), RGB(255, 0, 255));
    const vcl::TWndMethod before = scene.form->GetWindowProc();
    gs::TLayeredFormMaker maker;
    maker.SetKeepEraseBackground(true);
    maker.Attach(scene.image);
    EXPECT_TRUE(scene.form->GetWindowProc() == before);
}

TEST(ShapedFormMaker, SetDraggableHooksAndUnhooksOneDelegate) {
    ShapedScene scene;
    KeyedPicture(scene.Picture(), 40, 30, RGB(10, 20, 30), RGB(255, 0, 255));
    wintest::Recorder own;
    const vcl::TMouseEvent ownHandler(&own, &wintest::Recorder::Down);
    scene.image->SetOnMouseDown(ownHandler);
    gs::TLayeredFormMaker maker;
    EXPECT_TRUE(maker.IsDraggable());
    maker.Attach(scene.image);
    const vcl::TMouseEvent hooked = scene.image->GetOnMouseDown();
    ASSERT_FALSE(hooked == ownHandler);

    maker.SetDraggable(false);
    EXPECT_FALSE(maker.IsDraggable());
    EXPECT_TRUE(scene.image->GetOnMouseDown() == ownHandler);
    // The current value changes nothing, not even a handler set in between.
    const vcl::TMouseEvent other(&own, &wintest::Recorder::Up);
    scene.image->SetOnMouseDown(other);
    maker.SetDraggable(false);
    EXPECT_TRUE(scene.image->GetOnMouseDown() == other);
    scene.image->SetOnMouseDown(ownHandler);

    // The same delegate hooks again, and keeps the handler it finds.
    maker.SetDraggable(true);
    EXPECT_TRUE(scene.image->GetOnMouseDown() == hooked);
    maker.SetDraggable(true);
    EXPECT_TRUE(scene.image->GetOnMouseDown() == hooked);
    maker.SetDraggable(false);
    EXPECT_TRUE(scene.image->GetOnMouseDown() == ownHandler);
}

TEST(ShapedFormMaker, NotDraggableFromTheStartMakesNoDelegate) {
    ShapedScene scene;
    KeyedPicture(scene.Picture(), 40, 30, RGB(10, 20, 30), RGB(255, 0, 255));
    wintest::Recorder own;
    const vcl::TMouseEvent ownHandler(&own, &wintest::Recorder::Down);
    scene.image->SetOnMouseDown(ownHandler);
    StepMaker maker;
    maker.SetDraggable(false);
    maker.Attach(scene.image);
    EXPECT_TRUE(scene.image->GetOnMouseDown() == ownHandler);
    EXPECT_EQ(std::count(maker.steps.begin(), maker.steps.end(), "CreateDragDelegate"), 0);
}

TEST(ShapedFormMaker, OtherButtonsReachThePicturesOwnHandlerAndLeaveTheWindowWhereItIs) {
    ShapedScene scene(340, 330);
    KeyedPicture(scene.Picture(), 40, 30, RGB(10, 20, 30), RGB(255, 0, 255));
    wintest::Recorder own;
    scene.image->SetOnMouseDown(vcl::TMouseEvent(&own, &wintest::Recorder::Down));
    gs::TLayeredFormMaker maker;
    maker.Attach(scene.image);
    scene.form->Show();
    SendMessageA(scene.Window(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 6));
    SendMessageA(scene.Window(), WM_RBUTTONUP, 0, MAKELPARAM(5, 6));
    SendMessageA(scene.Window(), WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(7, 8));
    SendMessageA(scene.Window(), WM_MBUTTONUP, 0, MAKELPARAM(7, 8));
    EXPECT_EQ(own.lines, (Lines{"Background downR 5,6", "Background downM 7,8"}));
    const RECT r = scene.WindowRect();
    EXPECT_EQ(r.left, 340);
    EXPECT_EQ(r.top, 330);
}

TEST(ShapedFormMaker, DestroyingTheMakerGivesBackWhatItHooked) {
    ShapedScene scene;
    KeyedPicture(scene.Picture(), 40, 30, RGB(10, 20, 30), RGB(255, 0, 255));
    wintest::Recorder own;
    const vcl::TMouseEvent ownHandler(&own, &wintest::Recorder::Down);
    scene.image->SetOnMouseDown(ownHandler);
    const vcl::TWndMethod formProc = scene.form->GetWindowProc();
    {
        gs::TLayeredFormMaker maker;
        maker.Attach(scene.image);
        EXPECT_FALSE(scene.form->GetWindowProc() == formProc);
    }
    // The form outlives its maker here (a form holding its maker as a member destroys the
    // maker first, and its window afterwards): no message may reach the maker any more.
    EXPECT_TRUE(scene.form->GetWindowProc() == formProc);
    EXPECT_TRUE(scene.image->GetOnMouseDown() == ownHandler);
    scene.form->Show();
    RedrawWindow(scene.Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
