#pragma once
// What one poll of the program does, on a simulated board: the program's polling cycle
// (polling::Poll) has the phase monitor library read a copy of the shipped 16-phase board,
// whose readings wander, and hands every phase to its KelvixBar, placed as on the main
// window. A bar whose reading changed composes its picture again, and the shown form
// repaints it, as the program's main window does while it polls.

#include "app/monitor/KelvixBar.h"

#include "Oc/PtmLib.h"
#include "boardsim/BoardPort.h"
#include "vcl/win/Form.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace soak {

class ProgramPoll {
public:
    // Copies the board into a folder of its own (the simulator writes item writes back
    // into its file) and builds the bars; a board or picture that cannot be read raises.
    ProgramPoll();
    // Frees the bars' pictures, then the form with the bars' images and labels, then the
    // library and its port, and removes the folder.
    ~ProgramPoll();
    ProgramPoll(const ProgramPoll&) = delete;
    ProgramPoll& operator=(const ProgramPoll&) = delete;

    // One polling tick, then the repaint it caused.
    void Poll();

    int GetPhaseCount() const { return static_cast<int>(m_bars.size()); }
    // How many times a poll gave a bar a new state or value, each one a picture composed.
    long long GetRedraws() const { return m_redraws; }

private:
    struct BarState {
        bool active;
        std::int32_t value;
    };

    std::filesystem::path m_folder;
    std::unique_ptr<boardsim::BoardPort> m_port;
    std::unique_ptr<oc::PtmLib> m_lib;
    std::unique_ptr<vcl::TForm> m_form;
    std::vector<std::unique_ptr<KelvixBar>> m_bars;
    std::vector<BarState> m_last;
    long long m_redraws = 0;
};

} // namespace soak
