#pragma once
// The tooltip that shows the controls' hints: one system tooltip window for the program,
// with one tool per control whose ShowHint is on and whose Hint is not empty. A tool
// covers the control's rectangle in the window that receives its mouse messages (its
// parent's window for a window-less control); the tooltip watches that window's mouse
// messages itself and pops the hint up after the usual delay.
//
// Nothing of it is made before it can be seen: the tools are only recorded until the mouse
// first moves over one of them. A moment later (after the first frame, which a pointer
// resting where the window opens must not hold up) the common controls are loaded, the
// tooltip is made with every recorded tool, and the pointer's place is handed to it.

#include "vcl/core/Types.h"
#include "vcl/win/Handles.h"
#include "vcl/win/Message.h"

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
    // A mouse move in a window of the program: the first one over a tool has the tooltip
    // made kMakeDelayMs later, from the window's timer.
    void MouseMoved(HWND window, const TMessage& message);

    // The tooltip window (null until it was made).
    HWND GetHandle() const { return m_tooltip; }
    bool HasTool(const TControl* control) const { return m_tools.count(control) != 0; }
    // Whether a move over a tool has the tooltip due.
    bool IsTooltipDue() const { return m_dueIn != nullptr; }

    // Added to the first hint's usual delay.
    static constexpr unsigned kMakeDelayMs = 100;

private:
    struct Tool {
        HWND host = nullptr;
        TRect rect;
        std::string text;
    };

    static void CALLBACK TooltipDue(HWND window, UINT message, UINT_PTR timer, DWORD time);
    bool IsOverTool(HWND window, TPoint point) const;
    void MakeTooltip(HWND window);
    bool CreateTooltip();
    void AddTool(const TControl* control, const Tool& tool);
    void DeleteTool(const TControl* control, const Tool& tool);

    HWND m_tooltip = nullptr;
    // The window whose timer will make the tooltip.
    HWND m_dueIn = nullptr;
    std::map<const TControl*, Tool> m_tools;
};

} // namespace vcl
