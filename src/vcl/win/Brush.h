#pragma once
// TBrush: how a canvas fills: a solid colour, or nothing (bsClear, which also makes text
// backgrounds transparent). The canvas makes the platform's brush from these values.

#include "vcl/core/Color.h"
#include "vcl/core/Method.h"
#include "vcl/core/Persistent.h"

namespace vcl {

enum TBrushStyle { bsSolid, bsClear };

class TBrush : public TPersistent {
public:
    TBrush() = default;
    TBrush(const TBrush&) = delete;
    TBrush& operator=(const TBrush&) = delete;

    const char* ClassName() const override { return "TBrush"; }

    TColor GetColor() const { return m_color; }
    void SetColor(TColor color);
    TBrushStyle GetStyle() const { return m_style; }
    void SetStyle(TBrushStyle style);

    void Assign(const TPersistent* source) override;

    const TNotifyEvent& GetOnChange() const { return m_onChange; }
    void SetOnChange(const TNotifyEvent& handler) { m_onChange = handler; }

private:
    void Changed() { Fire(m_onChange, this); }

    TColor m_color = clWhite;
    TBrushStyle m_style = bsSolid;
    TNotifyEvent m_onChange;
};

} // namespace vcl
