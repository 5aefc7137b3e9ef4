// The class library's gallery: one borderless form built the way the program's forms are
// built, in its constructor, from a picture embedded in the executable.
//
//   kvelta-gallery.exe [--seconds N]    ends by itself after N seconds

#include "vcl/core/Exceptions.h"
#include "vcl/win/Application.h"
#include "vcl/win/BitmapResource.h"
#include "vcl/win/CustomControl.h"
#include "vcl/win/Form.h"
#include "vcl/win/Image.h"
#include "vcl/win/Label.h"
#include "vcl/win/Menu.h"
#include "vcl/win/Screen.h"
#include "vcl/win/Timer.h"

#include <cstdlib>
#include <cstring>
#include <string>

using namespace vcl;

namespace {

// A flat push button drawn by itself: lit while the mouse is over it.
class GalleryButton : public TCustomControl {
public:
    explicit GalleryButton(TComponent* owner) : TCustomControl(owner) {
        SetControlStyle(GetControlStyle().With(csOpaque));
    }
    const char* ClassName() const override { return "TGalleryButton"; }

protected:
    void Paint() override {
        TCanvas* canvas = GetCanvas();
        const TRect r = GetClientRect();
        canvas->GetBrush()->SetColor(IsMouseInside() ? RGB(39, 96, 185) : RGB(38, 61, 61));
        canvas->FillRect(r);
        canvas->GetBrush()->SetColor(RGB(119, 255, 255));
        canvas->FrameRect(r);
        canvas->SetFont(GetFont());
        canvas->GetBrush()->SetStyle(bsClear);
        RECT text{r.Left, r.Top, r.Right, r.Bottom};
        DrawTextA(canvas->GetHandle(), GetCaption().c_str(), -1, &text,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    void MouseEnter() override {
        Invalidate();
        TCustomControl::MouseEnter();
    }
    void MouseLeave() override {
        Invalidate();
        TCustomControl::MouseLeave();
    }
};

TLabel* NewLabel(TForm* form, int left, int top, const std::string& caption, TColor color,
                 bool bold) {
    auto* label = new TLabel(form);
    label->SetParent(form);
    label->SetTransparent(true);
    label->GetFont()->SetName("Arial");
    label->GetFont()->SetHeight(-12);
    label->GetFont()->SetColor(color);
    if (bold)
        label->GetFont()->SetStyle(TFontStyles{fsBold});
    label->SetCaption(caption);
    label->SetLeft(left);
    label->SetTop(top);
    return label;
}

class TGalleryForm : public TForm {
public:
    explicit TGalleryForm(TComponent* owner) : TForm(owner) {
        SetBorderStyle(bsNone);
        SetScaled(false);
        SetCaption("K.Velta gallery");
        SetName("GalleryForm");
        SetDoubleBuffered(true);
        SetControlStyle(GetControlStyle().With(csOpaque));

        m_background = new TImage(this);
        m_background->SetName("Background");
        vcl::LoadBitmapResource(m_background->GetPicture()->GetBitmap(), GetModuleHandleA(nullptr),
                                "BG_LARGE");
        m_background->SetAutoSize(true);
        m_background->SetParent(this);
        m_background->SetOnMouseDown(TMouseEvent(this, &TGalleryForm::BackgroundMouseDown));
        SetClientWidth(m_background->GetWidth());
        SetClientHeight(m_background->GetHeight());
        // The parts of the window the picture does not cover are keyed out with it.
        m_key = m_background->GetPicture()->GetBitmap()->GetTransparentColor() & 0xFFFFFF;
        SetColor(m_key);

        NewLabel(this, 21, 156, "AVG.", RGB(40, 255, 213), true);
        NewLabel(this, 21, 295, "AVG:", RGB(40, 255, 213), true);
        m_average = NewLabel(this, 56, 295, "Average Temperature", RGB(207, 207, 207), false);
        NewLabel(this, 690, 284, "(Phase)", RGB(207, 207, 207), false);

        m_bars = new TImage(this);
        m_bars->SetName("Bars");
        DrawBars(0);
        m_bars->SetAutoSize(true);
        m_bars->SetBounds(120, 90, 0, 0);
        m_bars->SetParent(this);

        m_close = new GalleryButton(this);
        m_close->SetName("CloseButton");
        m_close->SetBounds(640, 20, 110, 26);
        m_close->GetFont()->SetName("Arial");
        m_close->GetFont()->SetHeight(-12);
        m_close->GetFont()->SetColor(RGB(119, 255, 255));
        m_close->SetCaption("Close");
        m_close->SetHint("Close the gallery");
        m_close->SetShowHint(true);
        m_close->SetParent(this);
        m_close->SetOnClick(TNotifyEvent(this, &TGalleryForm::CloseClick));

        m_menu = new TPopupMenu(this);
        auto* exit = new TMenuItem(this);
        exit->SetCaption("Exit");
        exit->SetOnClick(TNotifyEvent(this, &TGalleryForm::CloseClick));
        m_menu->GetItems()->Add(exit);

        m_ticker = new TTimer(this);
        m_ticker->SetInterval(1000);
        m_ticker->SetOnTimer(TNotifyEvent(this, &TGalleryForm::Tick));

        SetOnShow(TNotifyEvent(this, &TGalleryForm::FormShow));
    }

    const char* ClassName() const override { return "TGalleryForm"; }

    void EndAfter(unsigned seconds) {
        auto* timer = new TTimer(this);
        timer->SetInterval(seconds * 1000);
        timer->SetOnTimer(TNotifyEvent(this, &TGalleryForm::CloseClick));
    }

protected:
    void CreateParams(TCreateParams& params) override {
        TForm::CreateParams(params);
        params.ExStyle |= WS_EX_LAYERED;
    }
    void CreateWnd() override {
        TForm::CreateWnd();
        SetLayeredWindowAttributes(GetHandle(), m_key, 255, LWA_COLORKEY);
    }

private:
    // Eight bars over a transparent colour, as the phase bars stand over the chart.
    void DrawBars(int round) {
        TBitmap* b = m_bars->GetPicture()->GetBitmap();
        b->SetPixelFormat(pf24bit);
        b->SetSize(8 * 60, 184);
        TCanvas* canvas = vcl::GetBitmapCanvas(b);
        canvas->GetBrush()->SetColor(RGB(255, 0, 255));
        canvas->FillRect(Rect(0, 0, b->GetWidth(), b->GetHeight()));
        static const TColor kLevels[] = {RGB(20, 60, 200), RGB(30, 160, 230), RGB(40, 255, 213),
                                         RGB(90, 230, 90), RGB(240, 220, 60), RGB(250, 150, 40),
                                         RGB(230, 60, 50), RGB(40, 255, 213)};
        for (int i = 0; i < 8; ++i) {
            const int height = 40 + ((i * 37 + round * 23) % 130);
            canvas->GetBrush()->SetColor(kLevels[i]);
            canvas->FillRect(Rect(i * 60 + 20, 184 - height, i * 60 + 40, 184));
        }
        b->SetTransparent(true);
    }

    void FormShow(TObject*) {
        SetBounds((Screen->GetWidth() - GetWidth()) / 2, (Screen->GetHeight() - GetHeight()) / 2,
                  GetWidth(), GetHeight());
    }
    void Tick(TObject*) {
        ++m_round;
        DrawBars(m_round);
        m_average->SetCaption("Average Temperature " + std::to_string(40 + m_round % 7));
    }
    void CloseClick(TObject*) { Close(); }
    void BackgroundMouseDown(TObject*, TMouseButton button, TShiftState, int x, int y) {
        if (button == mbLeft) {
            // Dragging the picture moves the window, as its title bar would.
            ReleaseCapture();
            SendMessageA(GetHandle(), WM_NCLBUTTONDOWN, HTCAPTION, 0);
        } else if (button == mbRight) {
            const TPoint p = m_background->ClientToScreen(Point(x, y));
            m_menu->Popup(p.x, p.y);
        }
    }

    TImage* m_background = nullptr;
    TImage* m_bars = nullptr;
    TLabel* m_average = nullptr;
    GalleryButton* m_close = nullptr;
    TPopupMenu* m_menu = nullptr;
    TTimer* m_ticker = nullptr;
    COLORREF m_key = 0;
    int m_round = 0;
};

TGalleryForm* GalleryForm = nullptr;

unsigned SecondsFromCommandLine() {
    for (int i = 1; i + 1 < __argc; ++i) {
        if (std::strcmp(__argv[i], "--seconds") == 0)
            return static_cast<unsigned>(std::strtoul(__argv[i + 1], nullptr, 10));
    }
    return 0;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    try {
        Application->Initialize();
        Application->SetTitle("K.Velta gallery");
        Application->CreateForm(GalleryForm);
        if (const unsigned seconds = SecondsFromCommandLine())
            GalleryForm->EndAfter(seconds);
        Application->Run();
    } catch (const Exception& e) {
        Application->ShowException(e);
    }
    Application->Finalize();
    return 0;
}
