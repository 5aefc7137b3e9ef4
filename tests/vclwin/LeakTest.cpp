// Creating and destroying a whole form a thousand times leaves no window, GDI object,
// device context, timer, menu or icon behind; the handles the painters make most often
// (bitmap memory, a control's DC taken outside painting) are counted, so leaks show.

#include "TestControls.h"
#include "WinSupport.h"

#include "vcl/win/HintWindow.h"
#include "vcl/win/Icon.h"
#include "vcl/win/Image.h"
#include "vcl/win/Label.h"
#include "vcl/win/Menu.h"
#include "vcl/win/Timer.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vcl;

namespace {

struct Nothing {
    void OnTimer(TObject*) {}
};

// Everything a form of the program holds: pictures, labels, windowed and window-less
// controls with hints, a timer, a popup menu, an icon; painted, and now and then shown.
void BuildShowAndDestroy(int round) {
    std::unique_ptr<TForm> form(wintest::NewForm(300, 300, 200, 150));
    form->SetDoubleBuffered(true);
    form->SetCaption("K.Velta");

    auto* background = new TImage(form.get());
    TBitmap* picture = background->GetPicture()->GetBitmap();
    picture->SetPixelFormat(pf24bit);
    picture->SetSize(200, 150);
    vcl::GetBitmapCanvas(picture)->GetBrush()->SetColor(RGB(round % 256, 40, 40));
    vcl::GetBitmapCanvas(picture)->FillRect(Rect(0, 0, 200, 150));
    background->SetAutoSize(true);
    background->SetParent(form.get());

    auto* label = new TLabel(form.get());
    label->SetParent(form.get());
    label->SetLeft(21);
    label->SetTop(95);
    label->GetFont()->SetStyle(TFontStyles{fsBold});
    label->SetCaption("AVG:");
    label->SetHint("Average");
    label->SetShowHint(true);

    auto* panel = new wintest::Panel(form.get(), form.get(), Bounds(120, 80, 40, 30), clBlack);
    panel->SetHint("Ok");
    panel->SetShowHint(true);
    new wintest::Box(form.get(), form.get(), Bounds(10, 10, 20, 20), clBlue);

    Nothing nothing;
    auto* timer = new TTimer(form.get());
    timer->SetInterval(3000);
    timer->SetOnTimer(TNotifyEvent(&nothing, &Nothing::OnTimer));

    auto* menu = new TPopupMenu(form.get());
    auto* item = new TMenuItem(form.get());
    item->SetCaption("Exit");
    menu->GetItems()->Add(item);
    OwnedMenu built(CreatePopupMenu());
    menu->GetItems()->AppendTo(built.Get());

    TIcon icon;
    icon.Assign(Application->GetIcon());

    // Putting a window on the X display is slow under Wine: every twentieth form shows.
    if (round % 20 == 0) {
        form->Show();
        UpdateWindow(form->GetHandle());
    }
    form->HandleNeeded();
    // The mouse over the hinted controls' windows gives the tooltip their tools; the menu's
    // window is made when it is first needed.
    SendMessageA(form->GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(25, 100));
    wintest::PumpUntil([] { return !Application->GetHintWindow().IsTooltipDue(); });
    SendMessageA(panel->GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_NE(menu->GetWindowHandle(), nullptr);
    panel->GetCanvas()->FillRect(Rect(0, 0, 5, 5)); // a DC taken outside painting
    const auto rendered = wintest::Render(form.get());
    form->Hide();
    Application->ProcessMessages();
}

} // namespace

TEST(Leaks, AThousandFormsLeaveNothingBehind) {
    // The first round fills the system's caches (class registrations, the screen's DC,
    // the tooltip window); counting starts after it.
    BuildShowAndDestroy(0);
    const wintest::HandleSnapshot before = wintest::HandleSnapshot::Take();
    for (int round = 1; round <= 1000; ++round)
        BuildShowAndDestroy(round);
    const wintest::HandleSnapshot after = wintest::HandleSnapshot::Take();
    EXPECT_EQ(after.windows, before.windows);
    EXPECT_EQ(after.gdiObjects, before.gdiObjects);
    for (int kind = 0; kind < static_cast<int>(HandleKind::Count); ++kind)
        EXPECT_EQ(after.owned[static_cast<std::size_t>(kind)],
                  before.owned[static_cast<std::size_t>(kind)])
            << "handle kind " << kind;
    EXPECT_FALSE(Application->GetHintWindow().GetHandle() == nullptr);
}

TEST(Leaks, BitmapMemoryAndTheDCsCanvasesTakeAreCountedHandles) {
    const int objects = LiveHandleCount(HandleKind::GdiObject);
    {
        TBitmap bitmap;
        EXPECT_EQ(LiveHandleCount(HandleKind::GdiObject), objects);
        bitmap.SetPixelFormat(pf32bit);
        bitmap.SetSize(8, 8); // a DIB section
        EXPECT_EQ(LiveHandleCount(HandleKind::GdiObject), objects + 1);
        bitmap.SetSize(16, 4); // replaced, not added
        EXPECT_EQ(LiveHandleCount(HandleKind::GdiObject), objects + 1);
    }
    EXPECT_EQ(LiveHandleCount(HandleKind::GdiObject), objects);

    std::unique_ptr<TForm> form(wintest::NewForm());
    auto* panel = new wintest::Panel(form.get(), form.get(), Bounds(0, 0, 10, 10), clBlack);
    auto* box = new wintest::Box(form.get(), form.get(), Bounds(20, 0, 10, 10), clBlack);
    form->HandleNeeded();
    const int dcs = LiveHandleCount(HandleKind::DeviceContext);
    panel->GetCanvas()->FillRect(Rect(0, 0, 5, 5));
    box->GetCanvas()->FillRect(Rect(0, 0, 5, 5));
    EXPECT_EQ(LiveHandleCount(HandleKind::DeviceContext), dcs + 2);
    FreeDeviceContexts();
    EXPECT_EQ(LiveHandleCount(HandleKind::DeviceContext), dcs);
}
