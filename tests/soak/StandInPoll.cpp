#include "StandInPoll.h"

#include "gui/graphics/image.h"
#include "vcl/win/Application.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace soak {

namespace {

constexpr char kBoard[] = "feature_enable = 1\n"
                          "group_count = 8\n"
                          "group_map = 0x11111111\n"
                          "phase_mode = 1\n"
                          "rbec = 45 47 44 46 48 43 45 46\n"
                          "drift = 1\n";

constexpr int kBarWidth = 24;
constexpr int kBarHeight = 184;
constexpr int kCapHeight = 10;
constexpr int kAverageLevel = 97;

// A 32-bit picture of one colour whose red part grows from the top row to the bottom.
void FillPicture(vcl::TBitmap& b, int width, int height, int blue, int green, int red, int alpha) {
    b.SetPixelFormat(vcl::pf32bit);
    b.SetSize(width, height);
    for (int y = 0; y < height; ++y) {
        unsigned char* row = b.ScanLine(y);
        for (int x = 0; x < width; ++x) {
            row[4 * x] = static_cast<unsigned char>(blue);
            row[4 * x + 1] = static_cast<unsigned char>(green);
            row[4 * x + 2] = static_cast<unsigned char>(red * y / std::max(1, height - 1));
            row[4 * x + 3] = static_cast<unsigned char>(alpha);
        }
    }
}

// Roughly the bar's scale: 13 pixels a degree above the average, 15 below.
int LevelFor(int value, bool active) {
    if (!active)
        return kAverageLevel;
    const int level = kAverageLevel + (value >= 0 ? 13 * value : 15 * value);
    return std::clamp(level, kCapHeight, kBarHeight);
}

} // namespace

StandInPoll::StandInPoll() {
    boardsim::BoardFile board;
    std::string error;
    if (!board.Parse(kBoard, "", error))
        throw std::runtime_error(error);
    m_port = std::make_unique<boardsim::BoardPort>(std::move(board));
    m_phases = std::make_unique<oc::PtmLib>(*m_port);

    FillPicture(m_barPicture, kBarWidth, kBarHeight, 213, 255, 240, 255);
    FillPicture(m_capPicture, kBarWidth, kCapHeight, 255, 255, 255, 230);
    FillPicture(m_dimPicture, kBarWidth, kBarHeight, 0, 0, 0, 180);

    m_form = std::make_unique<vcl::TForm>(nullptr);
    m_form->SetBorderStyle(vcl::bsNone);
    m_form->SetColor((vcl::RGB)(20, 30, 40));
    const int phases = m_phases->GetPhaseCount();
    m_form->SetBounds(0, 0, phases * (kBarWidth + 6) + 6, kBarHeight + 12);
    m_bars.resize(static_cast<std::size_t>(phases));
    for (int i = 0; i < phases; ++i) {
        Bar& bar = m_bars[static_cast<std::size_t>(i)];
        bar.image = new gs::GsImage(m_form.get());
        bar.image->SetParent(m_form.get());
        bar.image->SetBounds(6 + i * (kBarWidth + 6), 6, kBarWidth, kBarHeight);
        bar.image->SetAlphaChannel(true);
        Redraw(bar);
    }
    m_form->Show();
    m_form->Update();
}

StandInPoll::~StandInPoll() = default;

void StandInPoll::Poll() {
    m_phases->Update();
    for (int i = 0; i < GetPhaseCount(); ++i) {
        Bar& bar = m_bars[static_cast<std::size_t>(i)];
        const bool active = m_phases->IsPhaseActive(i);
        const int value = m_phases->GetPhaseTemperature(i);
        if (active == bar.active && value == bar.value)
            continue;
        bar.active = active;
        bar.value = value;
        Redraw(bar);
    }
    m_form->Update();
    vcl::Application->ProcessMessages();
}

// The composition a phase bar makes of its pictures for one level.
void StandInPoll::Redraw(Bar& bar) {
    const int level = LevelFor(bar.value, bar.active);
    const int cut = kBarHeight - level;
    vcl::TBitmap picture;
    picture.Assign(&m_barPicture);
    if (!bar.active)
        gs::BlendWholeLayerOver32(&picture, &m_dimPicture, 255);
    if (level > kCapHeight)
        gs::BlendLayerOver32(&picture, vcl::Rect(0, cut, kBarWidth, cut + kCapHeight),
                             &m_capPicture, vcl::Point(0, 0), 255);
    for (int y = 0; y < cut; ++y)
        std::fill_n(picture.ScanLine(y), 4 * kBarWidth, 0);
    bar.image->GetPicture()->SetBitmap(&picture);
    ++m_redraws;
}

} // namespace soak
