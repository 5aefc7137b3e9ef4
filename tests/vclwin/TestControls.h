#pragma once
// Small controls for the window tests: a window-less box and a windowed panel that fill
// themselves with one colour, and a recorder of the events they fire.

#include "vcl/win/CustomControl.h"
#include "vcl/win/Form.h"
#include "vcl/win/GraphicControl.h"

#include <string>
#include <vector>

namespace wintest {

// Fills far beyond its own rectangle: what shows is what the clipping lets through.
class Box : public vcl::TGraphicControl {
public:
    Box(vcl::TComponent* owner, vcl::TWinControl* parent, vcl::TRect bounds, vcl::TColor fill)
        : TGraphicControl(owner), m_fill(fill) {
        SetBoundsRect(bounds);
        SetParent(parent);
    }
    int paints = 0;

protected:
    void Paint() override {
        ++paints;
        GetCanvas()->GetBrush()->SetColor(m_fill);
        GetCanvas()->FillRect(vcl::Rect(-500, -500, 500, 500));
    }

private:
    vcl::TColor m_fill;
};

class Panel : public vcl::TCustomControl {
public:
    Panel(vcl::TComponent* owner, vcl::TWinControl* parent, vcl::TRect bounds, vcl::TColor fill)
        : TCustomControl(owner), m_fill(fill) {
        SetBoundsRect(bounds);
        SetParent(parent);
    }
    const char* ClassName() const override { return "TTestPanel"; }
    int paints = 0;

protected:
    void Paint() override {
        ++paints;
        GetCanvas()->GetBrush()->SetColor(m_fill);
        GetCanvas()->FillRect(GetClientRect());
    }

private:
    vcl::TColor m_fill;
};

// A borderless form at a fixed place on the screen, away from Wine's tray window.
inline vcl::TForm* NewForm(int left = 300, int top = 300, int width = 200, int height = 150,
                           vcl::TColor color = RGB(200, 0, 0)) {
    auto* form = new vcl::TForm(nullptr);
    form->SetBorderStyle(vcl::bsNone);
    form->SetBounds(left, top, width, height);
    form->SetColor(color);
    return form;
}

// Records events as readable lines: "name what x,y".
struct Recorder {
    std::vector<std::string> lines;

    static std::string NameOf(vcl::TObject* sender) {
        auto* component = dynamic_cast<vcl::TComponent*>(sender);
        return component != nullptr ? component->GetName() : std::string("?");
    }
    void Down(vcl::TObject* s, vcl::TMouseButton b, vcl::TShiftState shift, int x, int y) {
        lines.push_back(NameOf(s) + " down" + Button(b) +
                        (shift.Contains(vcl::ssDouble) ? "2" : "") + " " + std::to_string(x) + "," +
                        std::to_string(y));
    }
    void Up(vcl::TObject* s, vcl::TMouseButton b, vcl::TShiftState, int x, int y) {
        lines.push_back(NameOf(s) + " up" + Button(b) + " " + std::to_string(x) + "," +
                        std::to_string(y));
    }
    void Move(vcl::TObject* s, vcl::TShiftState, int x, int y) {
        lines.push_back(NameOf(s) + " move " + std::to_string(x) + "," + std::to_string(y));
    }
    void Click(vcl::TObject* s) { lines.push_back(NameOf(s) + " click"); }
    void DblClick(vcl::TObject* s) { lines.push_back(NameOf(s) + " dblclick"); }
    void Enter(vcl::TObject* s) { lines.push_back(NameOf(s) + " enter"); }
    void Leave(vcl::TObject* s) { lines.push_back(NameOf(s) + " leave"); }
    void Show(vcl::TObject* s) { lines.push_back(NameOf(s) + " show"); }
    void Hide(vcl::TObject* s) { lines.push_back(NameOf(s) + " hide"); }

    // Hooks every mouse event of a control.
    void Watch(vcl::TControl* control) {
        control->SetOnMouseDown(vcl::TMouseEvent(this, &Recorder::Down));
        control->SetOnMouseUp(vcl::TMouseEvent(this, &Recorder::Up));
        control->SetOnClick(vcl::TNotifyEvent(this, &Recorder::Click));
        control->SetOnDblClick(vcl::TNotifyEvent(this, &Recorder::DblClick));
        control->SetOnMouseEnter(vcl::TNotifyEvent(this, &Recorder::Enter));
        control->SetOnMouseLeave(vcl::TNotifyEvent(this, &Recorder::Leave));
    }

private:
    static std::string Button(vcl::TMouseButton b) {
        return b == vcl::mbLeft ? "L" : b == vcl::mbRight ? "R" : "M";
    }
};

} // namespace wintest
