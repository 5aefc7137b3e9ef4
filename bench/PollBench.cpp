// One polling tick with 32 bars (eight groups of four phases) on a simulated board: the
// firmware update alone, a tick whose readings did not change (no bar redraws), and one
// whose readings all changed (every bar redraws). The difference between the first and
// the last is the redraw's share. One bar's redraw is also measured against a plain loop
// that composes the same picture.

#include "app/monitor/BarPicture.h"
#include "app/monitor/PhaseBar.h"
#include "app/monitor/PollingCycle.h"

#include "Oc/AcpiDevice.h"
#include "Oc/PtmLib.h"
#include "boardsim/BoardPort.h"
#include "rtl/DebuggerOutput.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The shipped bar pictures' size.
constexpr int kBarWidth = 21;
constexpr int kBarHeight = 184;
constexpr int kCapHeight = 10;

// Eight groups, field 0 = 2: four phases per group, 32 phases.
constexpr const char* kBoard = "feature_enable = 1\n"
                               "group_count = 8\n"
                               "group_map = 0x22222222\n"
                               "rbec = 40 40 40 40 40 40 40 40\n";

// The simulated board, with the group readings the benchmark sets: the device's answer to
// each temperature request carries the reading of the group it asked for.
class ReadingsPort final : public oc::FirmwarePort {
public:
    ReadingsPort() : m_board(Parse()) {}

    std::array<std::uint32_t, 8> readings{};

    std::uint32_t Startup() override { return m_board.Startup(); }
    std::uint32_t WriteItem(std::uint32_t id, std::uint32_t value, std::uint32_t extra) override {
        return m_board.WriteItem(id, value, extra);
    }
    std::uint32_t ReadItem(std::uint32_t id, std::uint32_t* value) override {
        return m_board.ReadItem(id, value);
    }
    std::uint32_t FetchGroupList(std::uint32_t group, void* list, std::uint32_t* size) override {
        return m_board.FetchGroupList(group, list, size);
    }
    oc::EntryHandle FirstEntry(void* list) override { return m_board.FirstEntry(list); }
    std::uint32_t EntryCount(void* list) override { return m_board.EntryCount(list); }
    const void* EntryData(oc::EntryHandle entry) override { return m_board.EntryData(entry); }
    oc::EntryHandle NextEntry(oc::EntryHandle entry) override { return m_board.NextEntry(entry); }
    std::uint32_t FetchItemList(const void* data, void* list, std::uint32_t* size) override {
        return m_board.FetchItemList(data, list, size);
    }
    bool IsWow64Process() override { return m_board.IsWow64Process(); }
    bool OpenDevice() override { return m_board.OpenDevice(); }
    std::uint32_t GetDeviceError() const override { return m_board.GetDeviceError(); }
    bool ControlDevice(std::uint32_t code, const void* input, std::uint32_t inputSize, void* output,
                       std::uint32_t outputSize, std::uint32_t* returned) override {
        if (!m_board.ControlDevice(code, input, inputSize, output, outputSize, returned))
            return false;
        // A 64-bit request carries its block inline; the second argument is 17 + group.
        if (code == oc::kCallMethodCode && inputSize == 32 && outputSize >= 20) {
            std::uint32_t argument = 0;
            std::memcpy(&argument, static_cast<const std::uint8_t*>(input) + 28, 4);
            if (argument >= 17 && argument < 25)
                std::memcpy(static_cast<std::uint8_t*>(output) + oc::kMethodResultOffset,
                            &readings[argument - 17], 4);
        }
        return true;
    }

private:
    static boardsim::BoardFile Parse() {
        boardsim::BoardFile file;
        std::string error;
        if (!file.Parse(kBoard, {}, error)) {
            std::fprintf(stderr, "bench board: %s\n", error.c_str());
            std::exit(1);
        }
        return file;
    }

    boardsim::BoardPort m_board;
};

// Two sets of readings under which every group's deviation differs: 40 + g (average 43,
// deviations g - 3) and 47 - g (average 43, deviations 4 - g).
void SetReadings(ReadingsPort& port, bool second) {
    for (std::uint32_t g = 0; g < 8; ++g)
        port.readings[g] = second ? 47 - g : 40 + g;
}

// Pictures like the shipped ones: opaque with soft edges.
std::unique_ptr<vcl::TBitmap> Picture(int height, std::uint8_t red) {
    auto b = std::make_unique<vcl::TBitmap>();
    b->SetPixelFormat(vcl::pf32bit);
    b->SetSize(kBarWidth, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < kBarWidth; ++x) {
            std::uint8_t* p = b->ScanLine(y) + 4 * x;
            p[0] = static_cast<std::uint8_t>(y);
            p[1] = static_cast<std::uint8_t>(8 * x);
            p[2] = red;
            p[3] = x == 0 || x == kBarWidth - 1 ? 96 : 255;
        }
    }
    return b;
}

struct Tick {
    ReadingsPort port;
    std::unique_ptr<oc::PtmLib> lib;
    std::vector<std::unique_ptr<PhaseBar>> bars;
    int redraws = 0;
    std::uint64_t shown = 0;

    Tick() {
        SetReadings(port, false);
        lib = std::make_unique<oc::PtmLib>(port);
        if (lib->GetPhaseCount() != 32) {
            std::fprintf(stderr, "bench board: %d phases\n", lib->GetPhaseCount());
            std::exit(1);
        }
        for (int i = 0; i < lib->GetPhaseCount(); ++i) {
            bars.push_back(
                std::make_unique<PhaseBar>(Picture(kBarHeight, 220), Picture(kCapHeight, 250)));
            bars.back()->SetOnPicture(TBarPictureEvent(this, &Tick::Show));
        }
        polling::Poll(*lib, bars);
    }

    // Stands for the hand-over to the image: reads the picture, as a copy would.
    void Show(const vcl::TBitmap& picture) {
        ++redraws;
        shown += picture.ScanLine(kBarHeight - 1)[0];
    }
};

// The native build keeps trace lines in memory: drop them now and then, as the debugger
// would take them.
void DropTraceLines(std::int64_t iteration) {
    if ((iteration & 255) == 0)
        rtl::TakeDebuggerOutput();
}

void BM_FirmwareUpdateAlone(benchmark::State& state) {
    Tick tick;
    std::int64_t i = 0;
    for (auto _ : state) {
        tick.lib->Update();
        DropTraceLines(++i);
    }
    benchmark::DoNotOptimize(tick.lib->GetPhaseTemperature(0));
}

void BM_PollReadingsUnchanged(benchmark::State& state) {
    Tick tick;
    tick.redraws = 0;
    std::int64_t i = 0;
    for (auto _ : state) {
        polling::Poll(*tick.lib, tick.bars);
        DropTraceLines(++i);
    }
    state.counters["redraws/tick"] =
        benchmark::Counter(static_cast<double>(tick.redraws) / static_cast<double>(i));
}

void BM_PollReadingsAllChanged(benchmark::State& state) {
    Tick tick;
    tick.redraws = 0;
    std::int64_t i = 0;
    for (auto _ : state) {
        SetReadings(tick.port, (i & 1) == 0);
        polling::Poll(*tick.lib, tick.bars);
        DropTraceLines(++i);
    }
    benchmark::DoNotOptimize(tick.shown);
    state.counters["redraws/tick"] =
        benchmark::Counter(static_cast<double>(tick.redraws) / static_cast<double>(i));
}

// One bar's picture the plain way: copy the bar, blend the cap with the layer arithmetic
// (layer weight c = a, background weight k = 1 - a, extended precision, truncated), clear
// the rows above the fill.
void ReferenceRender(const vcl::TBitmap& bar, const vcl::TBitmap& cap, int level,
                     vcl::TBitmap& picture) {
    constexpr long double kOneOver255 = 1.0L / 255.0L;
    picture.Assign(&bar);
    const int cut = kBarHeight - level;
    for (int y = 0; y < kCapHeight; ++y) {
        const std::uint8_t* s = cap.ScanLine(y);
        std::uint8_t* d = picture.ScanLine(cut + y);
        for (int x = 0; x < kBarWidth; ++x) {
            const double a = static_cast<double>(s[4 * x + 3] * kOneOver255);
            const double c = static_cast<double>(1.0L * a);
            const double k = 1.0 - a;
            for (int ch = 0; ch < 3; ++ch)
                d[4 * x + ch] =
                    static_cast<std::uint8_t>(static_cast<long double>(s[4 * x + ch]) * c +
                                              static_cast<long double>(d[4 * x + ch]) * k);
        }
    }
    for (int y = 0; y < cut; ++y)
        std::memset(picture.ScanLine(y), 0, 4 * kBarWidth);
}

constexpr int kLevels[] = {97, 110, 124, 136, 82, 67, 158, 30};

void CheckSameBar(const BarPicture& ours, const vcl::TBitmap& bar, const vcl::TBitmap& cap) {
    for (int level : kLevels) {
        vcl::TBitmap a, b;
        ours.Render(level, true, a);
        ReferenceRender(bar, cap, level, b);
        for (int y = 0; y < kBarHeight; ++y) {
            if (std::memcmp(a.ScanLine(y), b.ScanLine(y), 4 * kBarWidth) != 0) {
                std::fprintf(stderr, "the bar differs from the reference at level %d\n", level);
                std::exit(1);
            }
        }
    }
}

void BM_BarRender_Ours(benchmark::State& state) {
    const BarPicture ours(Picture(kBarHeight, 220), Picture(kCapHeight, 250));
    CheckSameBar(ours, *Picture(kBarHeight, 220), *Picture(kCapHeight, 250));
    std::size_t i = 0;
    for (auto _ : state) {
        vcl::TBitmap picture;
        ours.Render(kLevels[i++ % 8], true, picture);
        benchmark::DoNotOptimize(picture.ScanLine(0));
    }
}

void BM_BarRender_Reference(benchmark::State& state) {
    const auto bar = Picture(kBarHeight, 220);
    const auto cap = Picture(kCapHeight, 250);
    std::size_t i = 0;
    for (auto _ : state) {
        vcl::TBitmap picture;
        ReferenceRender(*bar, *cap, kLevels[i++ % 8], picture);
        benchmark::DoNotOptimize(picture.ScanLine(0));
    }
}

} // namespace

BENCHMARK(BM_FirmwareUpdateAlone)
    ->Name("PollTick_32bars/FirmwareUpdateAlone")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PollReadingsUnchanged)
    ->Name("PollTick_32bars/ReadingsUnchanged")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PollReadingsAllChanged)
    ->Name("PollTick_32bars/ReadingsAllChanged")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BarRender_Reference)
    ->Name("BarRender_21x184/Reference")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BarRender_Ours)->Name("BarRender_21x184/Ours")->Unit(benchmark::kMicrosecond);
