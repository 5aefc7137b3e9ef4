#pragma once
// TGraphicControl: a window-less control. Its parent paints it after painting itself,
// with the canvas's origin at the control's top-left corner and drawing clipped to the
// control's rectangle, so Paint draws over whatever the parent (and the controls beneath)
// painted there. Mouse messages reach it through its parent, in its own client
// coordinates.

#include "vcl/win/Control.h"

namespace vcl {

class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* owner);
    ~TGraphicControl() override;

    const char* ClassName() const override { return "TGraphicControl"; }

    TCanvas* GetCanvas() { return &m_canvas; }

    void Dispatch(TMessage& message) override;

protected:
    virtual void Paint() {}

private:
    TControlCanvas m_canvas;
};

} // namespace vcl
