// The warning dialog on real windows under Wine: its make-up, its place on the screen, the
// modal loop that either button ends, the message's wrapping and the shadow that follows it.

#include "app/shell/WarnForm.h"
#include "app/monitor/PngReader.h"
#include "gui/widget/ShadowForm.h"
#include "layout/Layout.h"
#include "support/ProgramPictures.h"
#include "vcl/win/Application.h"
#include "vcl/win/Dpi.h"
#include "vcl/win/Screen.h"
#include "vclwin/AccessibleReading.h"
#include "vclwin/TestControls.h"
#include "vclwin/WinSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const char kDisabledMessage[] =
    "The utility can not run because K.Velta is disabled in the BIOS setting.";

using testsupport::ProgramPictures;

// Runs the step from inside the dialog's modal loop, as soon as the loop handles messages.
std::function<void()> g_insideModalLoop;

void CALLBACK RunInsideModalLoop(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    std::function<void()> step = std::move(g_insideModalLoop);
    step();
}

vcl::TModalResult ShowWarningAnd(TWarnForm& dialog, const std::string& text,
                                 std::function<void()> step) {
    g_insideModalLoop = std::move(step);
    SetTimer(nullptr, 0, 10, &RunInsideModalLoop);
    return dialog.ShowWarning(text);
}

TEST(WarnForm, IsItsBackgroundsSizeWithItsFiveControlsInOrder) {
    TWarnForm dialog(nullptr, ProgramPictures());
    EXPECT_EQ(dialog.GetWidth(), 414);
    EXPECT_EQ(dialog.GetHeight(), 192);
    EXPECT_EQ(dialog.GetBorderStyle(), vcl::bsNone);
    EXPECT_EQ(dialog.GetCaption(), "WarnForm");
    EXPECT_FALSE(dialog.GetVisible());

    ASSERT_EQ(dialog.GetComponentCount(), 6);
    EXPECT_EQ(dialog.GetComponent(0), dialog.GetBackground());
    EXPECT_EQ(dialog.GetComponent(1), dialog.GetTitleLabel());
    EXPECT_EQ(dialog.GetComponent(2), dialog.GetMessageLabel());
    EXPECT_EQ(dialog.GetComponent(3), dialog.GetPicture());
    EXPECT_EQ(dialog.GetComponent(4), dialog.GetOkButton());
    EXPECT_EQ(dialog.GetComponent(5), dialog.GetCloseButton());

    vcl::TLabel* title = dialog.GetTitleLabel();
    EXPECT_EQ(title->GetCaption(), "Warning :");
    EXPECT_EQ(title->GetLeft(), 155);
    EXPECT_EQ(title->GetTop(), 20);
    EXPECT_TRUE(title->GetFont()->GetStyle().Contains(vcl::fsBold));
    EXPECT_EQ(title->GetFont()->GetColor(), (vcl::RGB)(241, 43, 40));
    EXPECT_GT(title->GetWidth(), 0) << "sized to its text";

    vcl::TLabel* message = dialog.GetMessageLabel();
    EXPECT_EQ(message->GetBoundsRect(), vcl::Bounds(155, 52, 230, 200));
    EXPECT_TRUE(message->GetWordWrap());
    EXPECT_FALSE(message->GetAutoSize());
    EXPECT_EQ(message->GetFont()->GetColor(), (vcl::RGB)(205, 205, 205));

    gs::GsImage* picture = dialog.GetPicture();
    EXPECT_EQ(picture->GetLeft(), 20);
    EXPECT_EQ(picture->GetTop(), 20);
    EXPECT_GT(picture->GetWidth(), 0);
    EXPECT_TRUE(picture->GetAlphaChannel());

    gs::GsButton* ok = dialog.GetOkButton();
    EXPECT_EQ(ok->GetLeft(), 150);
    EXPECT_EQ(ok->GetTop(), 140);
    EXPECT_EQ(ok->GetCaption(), "Ok");
    EXPECT_EQ(ok->GetHint(), "Ok");
    EXPECT_EQ(ok->GetModalResult(), 1);
    EXPECT_FALSE(ok->GetAppearance()->GetDisabled()->Empty());
    EXPECT_EQ(ok->GetInputBkgnd(), dialog.GetBackground()->GetPicture()->GetBitmap());

    gs::GsButton* close = dialog.GetCloseButton();
    EXPECT_EQ(close->GetLeft(), layout::kDialogCloseAt.x);
    EXPECT_EQ(close->GetTop(), layout::kDialogCloseAt.y);
    EXPECT_EQ(close->GetCaption(), "");
    EXPECT_EQ(close->GetHint(), "Close");
    EXPECT_EQ(close->GetModalResult(), 1);
    EXPECT_TRUE(close->GetAppearance()->GetDisabled()->Empty());
}

TEST(WarnForm, EitherButtonEndsTheCentredModalDialogWithOne) {
    for (const bool useOk : {true, false}) {
        SCOPED_TRACE(useOk ? "Ok" : "close");
        TWarnForm dialog(nullptr, ProgramPictures());
        gs::TWarnShadow shadow(nullptr, &dialog, ProgramPictures());
        shadow.SetVisible(false);
        dialog.SetShadow(&shadow);
        RECT shown = {};
        bool shadowShown = false;
        bool modal = false;
        const vcl::TModalResult result = ShowWarningAnd(dialog, kDisabledMessage, [&] {
            GetWindowRect(dialog.GetHandle(), &shown);
            shadowShown = shadow.GetVisible() && IsWindowVisible(shadow.GetHandle());
            modal = dialog.IsModal();
            (useOk ? dialog.GetOkButton() : dialog.GetCloseButton())->Click();
        });
        EXPECT_EQ(result, 1);
        EXPECT_TRUE(modal);
        EXPECT_TRUE(shadowShown);
        EXPECT_FALSE(dialog.GetVisible());
        const int screenWidth = vcl::Screen->GetWidth();
        const int screenHeight = vcl::Screen->GetHeight();
        EXPECT_EQ(shown.left, (screenWidth - 414) / 2);
        EXPECT_EQ(shown.top, (screenHeight - 192) / 2);
        EXPECT_EQ(shown.right - shown.left, 414);
        EXPECT_EQ(shown.bottom - shown.top, 192);
        EXPECT_EQ(dialog.GetMessageLabel()->GetCaption(), kDisabledMessage);
    }
}

TEST(WarnForm, AScreenReaderReadsItsTitleMessageAndButtons) {
    vcl::Application->SetTitle("K.Velta");
    TWarnForm dialog(nullptr, ProgramPictures());
    long role = 0;
    std::string name;
    std::vector<std::string> parts;
    ShowWarningAnd(dialog, kDisabledMessage, [&] {
        const acctest::Accessible object = acctest::Accessible::OfWindow(dialog.GetHandle());
        if (object) {
            role = object.Role();
            name = object.Name();
            for (long id = 1; id <= object.ChildCount(); ++id)
                parts.push_back(std::to_string(object.Role(id)) + " " + object.Name(id));
        }
        dialog.GetOkButton()->Click();
    });
    EXPECT_EQ(role, ROLE_SYSTEM_DIALOG);
    EXPECT_EQ(name, "K.Velta");
    EXPECT_EQ(parts, (std::vector<std::string>{
                         std::to_string(ROLE_SYSTEM_STATICTEXT) + " Warning :",
                         std::to_string(ROLE_SYSTEM_STATICTEXT) + " " + kDisabledMessage,
                         std::to_string(ROLE_SYSTEM_PUSHBUTTON) + " Ok",
                         std::to_string(ROLE_SYSTEM_PUSHBUTTON) + " Close"}));
}

// The pixels of the dialog's face that differ between two renders, as a bounding box.
vcl::TRect ChangedArea(const vcl::TBitmap& a, const vcl::TBitmap& b) {
    vcl::TRect box{a.GetWidth(), a.GetHeight(), 0, 0};
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x)
            if (wintest::At(a, x, y) != wintest::At(b, x, y)) {
                box.Left = std::min(box.Left, x);
                box.Top = std::min(box.Top, y);
                box.Right = std::max(box.Right, x + 1);
                box.Bottom = std::max(box.Bottom, y + 1);
            }
    return box;
}

TEST(WarnForm, ALongMessageWrapsWithinItsLabelAndIsCutAtItsHeight) {
    TWarnForm dialog(nullptr, ProgramPictures());
    std::string longText;
    for (int i = 0; i < 40; ++i)
        longText += "The utility can not run because K.Velta is disabled. ";
    std::unique_ptr<vcl::TBitmap> empty;
    std::unique_ptr<vcl::TBitmap> filled;
    ShowWarningAnd(dialog, "", [&] {
        empty = wintest::Render(&dialog);
        dialog.GetMessageLabel()->SetCaption(longText);
        filled = wintest::Render(&dialog);
        dialog.GetOkButton()->Click();
    });
    ASSERT_TRUE(empty && filled);
    const vcl::TRect changed = ChangedArea(*empty, *filled);
    EXPECT_GE(changed.Left, 155);
    EXPECT_LE(changed.Right, 155 + 230);
    EXPECT_GE(changed.Top, 52);
    EXPECT_GT(changed.Bottom, 52 + 3 * 12) << "the text runs over several lines";
    EXPECT_GT(changed.Right, 155 + 150) << "the lines fill the width";

    // The whole text would need more than the label's 200 pixels; the label keeps them.
    vcl::TLabel* message = dialog.GetMessageLabel();
    EXPECT_EQ(message->GetHeight(), 200);
    EXPECT_EQ(message->GetWidth(), 230);
    HDC dc = GetDC(nullptr);
    HFONT font =
        CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ old = SelectObject(dc, font);
    RECT needed = {0, 0, 230, 0};
    DrawTextA(dc, longText.c_str(), -1, &needed, DT_CALCRECT | DT_WORDBREAK);
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    EXPECT_GT(needed.bottom, 200);
}

TEST(WarnForm, TheShadowStaysAtTheDialogsTopLeftWhenItMoves) {
    TWarnForm dialog(nullptr, ProgramPictures());
    gs::TWarnShadow shadow(nullptr, &dialog, ProgramPictures());
    dialog.SetShadow(&shadow);
    dialog.SetVisible(true);
    EXPECT_EQ(dialog.GetLeft(), (vcl::Screen->GetWidth() - 414) / 2);
    EXPECT_EQ(shadow.GetLeft(), dialog.GetLeft());
    EXPECT_EQ(shadow.GetTop(), dialog.GetTop());
    for (const vcl::TPoint place : {vcl::TPoint{40, 30}, vcl::TPoint{333, 211}}) {
        SetWindowPos(dialog.GetHandle(), nullptr, place.x, place.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        EXPECT_TRUE(wintest::PumpUntil([&] {
            RECT r = {};
            GetWindowRect(shadow.GetHandle(), &r);
            return r.left == place.x && r.top == place.y;
        }));
        EXPECT_EQ(shadow.GetLeft(), place.x);
        EXPECT_EQ(shadow.GetTop(), place.y);
    }
    dialog.SetVisible(false);
}

} // namespace

TEST(WarnForm, MovedToAnotherDpiItIsDrawnAgainForThatScaleAndBack) {
    auto* dialog = new TWarnForm(nullptr, ProgramPictures());
    auto* shadow = new gs::TWarnShadow(nullptr, dialog, ProgramPictures());
    dialog->SetShadow(shadow);
    dialog->GetMessageLabel()->SetCaption(kDisabledMessage);
    const HWND window = dialog->GetHandle();
    const auto moveTo = [&](int dpi) {
        SIZE size = {};
        ASSERT_EQ(SendMessageA(window, vcl::kGetDpiScaledSizeMessage, dpi,
                               reinterpret_cast<LPARAM>(&size)),
                  TRUE);
        RECT suggested = {20, 30, 20 + size.cx, 30 + size.cy};
        SendMessageA(window, vcl::kDpiChangedMessage, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(&suggested));
    };
    const wintest::HandleSnapshot before = wintest::HandleSnapshot::Take();

    moveTo(192);
    EXPECT_EQ(dialog->GetWidth(), 828);
    EXPECT_EQ(dialog->GetHeight(), 384);
    EXPECT_EQ(dialog->GetBackground()->GetPicture()->GetBitmap()->GetWidth(), 828);
    EXPECT_EQ(dialog->GetOkButton()->GetLeft(), 2 * layout::kOkAt.x);
    EXPECT_EQ(dialog->GetOkButton()->GetWidth(), 2 * layout::kOkSize.width);
    EXPECT_EQ(dialog->GetCloseButton()->GetTop(), 2 * layout::kDialogCloseAt.y);
    EXPECT_EQ(dialog->GetMessageLabel()->GetWidth(), 2 * layout::kMessageSize.width);
    EXPECT_EQ(dialog->GetMessageLabel()->GetCaption(), kDisabledMessage);
    EXPECT_EQ(dialog->GetOkButton()->GetModalResult(), 1);
    EXPECT_EQ(shadow->GetWidth(), 2 * (414 + layout::kShadowPadding));

    moveTo(96);
    EXPECT_EQ(dialog->GetWidth(), 414);
    EXPECT_EQ(dialog->GetOkButton()->GetLeft(), layout::kOkAt.x);
    EXPECT_EQ(shadow->GetWidth(), 414 + layout::kShadowPadding);
    const wintest::HandleSnapshot after = wintest::HandleSnapshot::Take();
    EXPECT_EQ(after.gdiObjects, before.gdiObjects);
    EXPECT_EQ(after.windows, before.windows);
    EXPECT_EQ(after.owned, before.owned);
    delete shadow;
    delete dialog;
}
