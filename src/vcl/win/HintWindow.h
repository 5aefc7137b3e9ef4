#pragma once
// The tooltip that shows the controls' hints: one system tooltip window for the program,
// with one tool per control whose ShowHint is on and whose Hint is not empty. A tool
// covers the control's rectangle in the window that receives its mouse messages (its
// parent's window for a window-less control); the tooltip watches that window's mouse
// messages itself and pops the hint up after the usual delay.

#include "vcl/core/Types.h"
#include "vcl/win/Handles.h"

#include <map>
#include <string>

namespace vcl {

class TControl;

class HintWindow {
public:
    HintWindow() = default;
    ~HintWindow();
    HintWindow(const HintWindow&) = delete;
    HintWindow& operator=(const HintWindow&) = delete;

    // Adds, updates or removes the control's tool to match its hint, visibility and place.
    void Update(TControl* control);
    void Remove(TControl* control);

    // The tooltip window (null until the first tool is added).
    HWND GetHandle() const { return m_tooltip; }
    bool HasTool(const TControl* control) const { return m_tools.count(control) != 0; }

private:
    struct Tool {
        HWND host = nullptr;
        TRect rect;
        std::string text;
    };

    bool CreateTooltip();
    void DeleteTool(const TControl* control, const Tool& tool);

    HWND m_tooltip = nullptr;
    std::map<const TControl*, Tool> m_tools;
};

} // namespace vcl
