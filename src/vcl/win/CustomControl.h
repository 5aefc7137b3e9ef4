#pragma once
// TCustomControl: a windowed control that draws itself on its canvas in Paint. Outside a
// paint message (a descendant may call Paint itself to redraw at once) the canvas takes
// the window's DC for the rest of the message.

#include "vcl/win/WinControl.h"

namespace vcl {

class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* owner);
    ~TCustomControl() override;

    const char* ClassName() const override { return "TCustomControl"; }

    TCanvas* GetCanvas() { return &m_canvas; }

protected:
    virtual void Paint() {}
    void PaintWindow(HDC dc) override;
    void DestroyWnd() override;

private:
    TControlCanvas m_canvas;
};

} // namespace vcl
