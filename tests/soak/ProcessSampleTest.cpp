// Each figure of a process sample moves with what the process makes: GDI objects, windows,
// kernel handles, memory. Under Wine the GUI counts come from the fallbacks.

#include "ProcessSample.h"
#include "support/GdiCount.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using measure::ProcessSample;
using measure::SampleProcess;

namespace {

// Something the process holds until the holder is destroyed.
using Holder = std::shared_ptr<void>;

Holder MakeBrushes(int count) {
    auto brushes = std::make_shared<std::vector<HBRUSH>>();
    for (int i = 0; i < count; ++i)
        brushes->push_back(CreateSolidBrush(RGB(i, 0, 0)));
    return Holder(brushes.get(), [brushes](void*) {
        for (HBRUSH b : *brushes)
            DeleteObject(b);
    });
}

Holder MakeWindows() {
    // A top-level window with a child, and a message-only window.
    auto windows = std::make_shared<std::vector<HWND>>();
    HWND top = CreateWindowExA(0, "STATIC", "sample", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
    windows->push_back(
        CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 5, 5, top, nullptr, nullptr, nullptr));
    windows->push_back(top);
    windows->push_back(
        CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr));
    return Holder(windows.get(), [windows](void*) {
        for (HWND w : *windows)
            DestroyWindow(w);
    });
}

Holder MakeEvents(int count) {
    auto events = std::make_shared<std::vector<HANDLE>>();
    for (int i = 0; i < count; ++i)
        events->push_back(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    return Holder(events.get(), [events](void*) {
        for (HANDLE e : *events)
            CloseHandle(e);
    });
}

Holder MakeTouchedMemory(std::size_t bytes) {
    auto* memory =
        static_cast<char*>(VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    for (std::size_t i = 0; i < bytes; i += 4096)
        memory[i] = 1;
    return Holder(memory, [](void* p) { VirtualFree(p, 0, MEM_RELEASE); });
}

Holder MakeHeapBlocks(int count, std::size_t size) {
    auto blocks = std::make_shared<std::vector<void*>>();
    for (int i = 0; i < count; ++i)
        blocks->push_back(HeapAlloc(GetProcessHeap(), 0, size));
    return Holder(blocks.get(), [blocks](void*) {
        for (void* b : *blocks)
            HeapFree(GetProcessHeap(), 0, b);
    });
}

// The figures of this process, read through a real process handle (the way the rig reads
// another program), with the heap figure added.
struct Figures {
    ProcessSample sample;
    std::int64_t heap;
};

Figures Read() {
    const measure::OwnedProcess self(
        OpenProcess(measure::kSampleAccess, FALSE, GetCurrentProcessId()));
    Figures f{SampleProcess(self.Get()), measure::HeapBytesInUse()};
    return f;
}

} // namespace

TEST(ProcessSample, EveryFigureIsKnown) {
    const Figures f = Read();
    KV_SKIP_WITHOUT_GDI_COUNT(f.sample.gdiObjects);
    EXPECT_GT(f.sample.privateBytes, 0);
    EXPECT_GT(f.sample.workingSet, 0);
    EXPECT_GT(f.sample.privateCommit, 0);
    EXPECT_GT(f.sample.gdiObjects, 0) << "stock objects at least";
    EXPECT_GE(f.sample.userObjects, 0);
    EXPECT_GT(f.sample.kernelHandles, 0);
    EXPECT_GT(f.heap, 0);
    for (const measure::CountSource source : {f.sample.privateBytesSource, f.sample.gdiSource,
                                              f.sample.userSource, f.sample.kernelSource})
        EXPECT_NE(source, measure::CountSource::None);
}

TEST(ProcessSample, EachFigureMovesWithWhatTheProcessHolds) {
    KV_SKIP_WITHOUT_GDI_COUNT(Read().sample.gdiObjects);
    constexpr std::int64_t kMemory = 8 << 20;
    struct Case {
        const char* name;
        std::function<Holder()> make;
        std::function<std::int64_t(const Figures&)> figure;
        std::int64_t least; // the figure rises at least this much
        bool exact;         // and by exactly that much
    } cases[] = {
        {"50 brushes are 50 GDI objects", [] { return MakeBrushes(50); },
         [](const Figures& f) { return f.sample.gdiObjects; }, 50, true},
        {"three windows are three user objects", [] { return MakeWindows(); },
         [](const Figures& f) { return f.sample.userObjects; }, 3, true},
        {"20 events are 20 kernel handles", [] { return MakeEvents(20); },
         [](const Figures& f) { return f.sample.kernelHandles; }, 20, true},
        {"8 MiB touched count in private bytes", [] { return MakeTouchedMemory(kMemory); },
         [](const Figures& f) { return f.sample.privateBytes; }, kMemory, false},
        {"8 MiB touched count in the working set", [] { return MakeTouchedMemory(kMemory); },
         [](const Figures& f) { return f.sample.workingSet; }, kMemory, false},
        {"8 MiB committed count in private commit", [] { return MakeTouchedMemory(kMemory); },
         [](const Figures& f) { return f.sample.privateCommit; }, kMemory, false},
        {"1000 heap blocks of 200 bytes count in heap in use",
         [] { return MakeHeapBlocks(1000, 200); }, [](const Figures& f) { return f.heap; }, 200000,
         false},
    };
    // The first window of a thread brings the system's own window of the thread with it (the
    // input method's), which goes again with the last: keep one while counting.
    const Holder firstWindows = MakeWindows();
    for (const Case& c : cases) {
        const std::int64_t before = c.figure(Read());
        std::int64_t during = 0;
        {
            const Holder held = c.make();
            during = c.figure(Read());
        }
        const std::int64_t after = c.figure(Read());
        if (c.exact)
            EXPECT_EQ(during - before, c.least) << c.name;
        else
            EXPECT_GE(during - before, c.least) << c.name;
        // Freed again, the figure comes back down (memory to within what it rose by).
        if (c.exact)
            EXPECT_EQ(after, before) << c.name;
        else
            EXPECT_LT(after - before, c.least / 2) << c.name;
    }
}
