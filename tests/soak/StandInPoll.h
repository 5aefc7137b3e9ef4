#pragma once
// What one poll of the program does, as far as it exists yet: the phase monitor library
// reads a simulated board whose readings wander, and every phase whose reading changed
// gets its bar picture composed again and shown by an alpha image on a visible form,
// which then repaints. The program's polling cycle (DirectorImp::Poll over its KelvixBar
// list) takes this one's place in the soak once it exists.

#include "Oc/PtmLib.h"
#include "boardsim/BoardPort.h"
#include "gui/controls/GsImage.h"
#include "vcl/core/Bitmap.h"
#include "vcl/win/Form.h"

#include <memory>
#include <vector>

namespace soak {

class StandInPoll {
public:
    // A 16-phase board, two phases per reading, readings that wander.
    StandInPoll();
    ~StandInPoll();
    StandInPoll(const StandInPoll&) = delete;
    StandInPoll& operator=(const StandInPoll&) = delete;

    void Poll();

    int GetPhaseCount() const { return static_cast<int>(m_bars.size()); }
    // How many bar pictures have been composed since the start.
    long long GetRedraws() const { return m_redraws; }

private:
    struct Bar {
        gs::GsImage* image = nullptr; // owned by the form
        int value = 0;
        bool active = true;
    };

    void Redraw(Bar& bar);

    std::unique_ptr<boardsim::BoardPort> m_port;
    std::unique_ptr<oc::PtmLib> m_phases;
    std::unique_ptr<vcl::TForm> m_form;
    vcl::TBitmap m_barPicture;
    vcl::TBitmap m_capPicture;
    vcl::TBitmap m_dimPicture;
    std::vector<Bar> m_bars;
    long long m_redraws = 0;
};

} // namespace soak
