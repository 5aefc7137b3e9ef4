#include "ProgramPoll.h"

#include "app/monitor/LayoutGeometry.h"
#include "app/monitor/PollingCycle.h"
#include "gui/widget/LayoutSize.h"
#include "support/ProgramPictures.h"
#include "vcl/win/Application.h"

#include <windows.h>

#include <stdexcept>
#include <string>
#include <system_error>

namespace soak {

namespace {

constexpr char kBoardName[] = "16-phases.board";

// The shipped board, as this program sees the source tree (Wine maps the Linux root to Z:).
std::filesystem::path ShippedBoard() {
    return std::filesystem::path(std::string("Z:") + KV_BOARDS_DIR) / kBoardName;
}

// A folder of this process's own under the temporary folder.
std::filesystem::path MakeFolder() {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("kvelta-soak-" + std::to_string(GetCurrentProcessId()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace

ProgramPoll::ProgramPoll() : m_folder(MakeFolder()) {
    const std::filesystem::path board = m_folder / kBoardName;
    std::filesystem::copy_file(ShippedBoard(), board);
    m_port = boardsim::OpenBoardPort(board.string());
    m_lib = std::make_unique<oc::PtmLib>(*m_port);
    m_lib->Update();
    if (!m_lib->IsEnabled() || m_lib->GetPhaseCount() <= 0)
        throw std::runtime_error("the simulated board " + board.string() + " has no phases");

    // The main window's bar row for this board: the background's size, the bars spread
    // from the first place to the layout's last, numbered from the left.
    const int phases = m_lib->GetPhaseCount();
    const int perGroup = m_lib->GetPhasesPerGroup();
    const LayoutGeometry geometry = GetLayoutGeometry(gs::ChooseLayout(phases, perGroup));
    m_form = std::make_unique<vcl::TForm>(nullptr);
    m_form->SetBorderStyle(vcl::bsNone);
    m_form->SetColor((vcl::RGB)(24, 32, 40));
    m_form->SetBounds(0, 0, geometry.backgroundWidth, kBackgroundHeight);
    const std::shared_ptr<const BarPicture> picture =
        LoadBarPicture(testsupport::ProgramPictures(), perGroup);
    for (int slot = 0; slot < phases; ++slot) {
        auto bar = std::make_unique<KelvixBar>(m_form.get(), slot + 1, picture);
        bar->SetLeft(GetBarLeft(slot, phases, geometry.barRowRight));
        bar->SetTop(kBarTop);
        m_bars.push_back(std::move(bar));
        m_last.push_back({true, 0});
    }
    m_form->Show();
    m_form->Update();
}

ProgramPoll::~ProgramPoll() {
    m_bars.clear();
    m_form.reset();
    m_lib.reset();
    m_port.reset();
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

void ProgramPoll::Poll() {
    polling::Poll(*m_lib, m_bars);
    for (std::size_t i = 0; i < m_bars.size(); ++i) {
        const BarState now = {m_bars[i]->GetActive(), m_bars[i]->GetValue()};
        if (now.active != m_last[i].active || now.value != m_last[i].value)
            ++m_redraws;
        m_last[i] = now;
    }
    // The repaint the changed bars asked for, as the program's message loop would run it.
    m_form->Update();
    vcl::Application->ProcessMessages();
}

} // namespace soak
