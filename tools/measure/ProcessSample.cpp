#include "ProcessSample.h"

#include "rtl/Library.h"

#include <psapi.h>

#include <algorithm>
#include <vector>

namespace measure {

namespace {

// The head and the entries of SYSTEM_HANDLE_INFORMATION_EX.
struct HandleListHead {
    ULONG_PTR count;
    ULONG_PTR reserved;
};
struct HandleListEntry {
    const void* object;
    ULONG_PTR processId;
    ULONG_PTR handle;
    ULONG grantedAccess;
    USHORT creatorBackTraceIndex;
    USHORT objectTypeIndex;
    ULONG attributes;
    ULONG reserved;
};
using NtQuerySystemInformationFn = LONG(WINAPI*)(int informationClass, void* information,
                                                 ULONG length, ULONG* returned);
constexpr int kSystemExtendedHandleInformation = 64;
constexpr LONG kInfoLengthMismatch = static_cast<LONG>(0xC0000004);

// Only the 64-bit count of GDI objects reads the process environment block.
#ifdef _WIN64
// The start of PROCESS_BASIC_INFORMATION, as NtQueryInformationProcess fills it.
struct BasicInformation {
    LONG_PTR exitStatus;
    const void* peb;
    ULONG_PTR affinityMask;
    LONG_PTR basePriority;
    ULONG_PTR processId;
    ULONG_PTR parentProcessId;
};
using NtQueryInformationProcessFn = LONG(WINAPI*)(HANDLE process, int informationClass,
                                                  void* information, ULONG length, ULONG* returned);
constexpr int kProcessBasicInformation = 0;

const void* ProcessEnvironmentBlock(HANDLE process) {
    const auto query = rtl::LookupSystemFunction<NtQueryInformationProcessFn>(
        "ntdll", "NtQueryInformationProcess");
    if (query == nullptr)
        return nullptr;
    BasicInformation information = {};
    ULONG returned = 0;
    if (query(process, kProcessBasicInformation, &information, sizeof(information), &returned) != 0)
        return nullptr;
    return information.peb;
}
#endif

struct WindowTally {
    DWORD processId;
    std::int64_t count;
};

BOOL CALLBACK CountIfOwned(HWND window, LPARAM parameter) {
    auto* tally = reinterpret_cast<WindowTally*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == tally->processId)
        ++tally->count;
    return TRUE;
}

// EnumChildWindows walks the whole tree below a window, grandchildren included.
BOOL CALLBACK CountWithChildren(HWND window, LPARAM parameter) {
    auto* tally = reinterpret_cast<WindowTally*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == tally->processId)
        ++tally->count;
    EnumChildWindows(window, &CountIfOwned, parameter);
    return TRUE;
}

} // namespace

std::int64_t PrivateCommit(HANDLE process) {
    std::int64_t total = 0;
    bool answered = false;
    MEMORY_BASIC_INFORMATION region = {};
    const char* address = nullptr;
    while (VirtualQueryEx(process, address, &region, sizeof(region)) == sizeof(region)) {
        answered = true;
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
            total += static_cast<std::int64_t>(region.RegionSize);
        const char* next = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
        if (next <= address)
            break;
        address = next;
    }
    return answered ? total : kUnknown;
}

std::int64_t GdiHandleTableCount(HANDLE process) {
#ifdef _WIN64
    // One entry of the GDI handle table, as the 64-bit system lays it out.
    struct Entry {
        unsigned long long object;
        unsigned short processId;
        unsigned short count;
        unsigned short unique;
        unsigned char type;
        unsigned char flags;
        unsigned long long user;
    };
    static_assert(sizeof(Entry) == 24, "GDI handle table entry");
    constexpr std::size_t kEntries = 0x10000;
    // The table's address sits in the process environment block, at offset 0xF8 on x64.
    constexpr std::size_t kTableOffset = 0xF8;

    const auto* peb = static_cast<const unsigned char*>(ProcessEnvironmentBlock(process));
    if (peb == nullptr)
        return kUnknown;
    const void* table = nullptr;
    SIZE_T read = 0;
    if (!ReadProcessMemory(process, peb + kTableOffset, &table, sizeof(table), &read) ||
        read != sizeof(table) || table == nullptr)
        return kUnknown;
    // Read in parts: one buffer of the whole table would itself move the memory figures
    // of a process that samples itself.
    constexpr std::size_t kChunk = 4096;
    std::vector<Entry> entries(kChunk);
    const auto self = static_cast<unsigned short>(GetProcessId(process) & 0xFFFF);
    // Wine's table is the process's own and leaves the owner 0, as the system's stock
    // objects have it; stock objects never come or go, so they only shift the count.
    std::int64_t count = 0;
    for (std::size_t first = 0; first < kEntries; first += kChunk) {
        const auto* at = static_cast<const Entry*>(table) + first;
        if (!ReadProcessMemory(process, at, entries.data(), kChunk * sizeof(Entry), &read) ||
            read != kChunk * sizeof(Entry))
            return kUnknown;
        for (const Entry& entry : entries) {
            if (entry.type != 0 && (entry.processId == self || entry.processId == 0))
                ++count;
        }
    }
    return count;
#else
    // Nothing to read for a 32-bit process: Windows answers GetGuiResources, and Wine leaves
    // the table's address out of a 32-bit process's environment block.
    (void)process;
    return kUnknown;
#endif
}

std::int64_t WindowCount(DWORD processId) {
    WindowTally tally{processId, 0};
    EnumWindows(&CountWithChildren, reinterpret_cast<LPARAM>(&tally));
    // Message-only windows are not top-level windows: EnumWindows never sees them.
    HWND window = nullptr;
    while ((window = FindWindowExA(HWND_MESSAGE, window, nullptr, nullptr)) != nullptr)
        CountWithChildren(window, reinterpret_cast<LPARAM>(&tally));
    return tally.count;
}

std::int64_t HeapBytesInUse() {
    std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr) + 4);
    // A heap made between the two calls is left out rather than overrun the list.
    const DWORD found = GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
    heaps.resize(std::min<std::size_t>(found, heaps.size()));
    if (heaps.empty())
        return kUnknown;
    std::int64_t total = 0;
    for (HANDLE heap : heaps) {
        if (!HeapLock(heap))
            continue;
        PROCESS_HEAP_ENTRY entry = {};
        while (HeapWalk(heap, &entry)) {
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
                total += static_cast<std::int64_t>(entry.cbData);
        }
        HeapUnlock(heap);
    }
    return total;
}

std::int64_t SystemHandleListCount(DWORD processId) {
    const auto query =
        rtl::LookupSystemFunction<NtQuerySystemInformationFn>("ntdll", "NtQuerySystemInformation");
    if (query == nullptr)
        return kUnknown;
    // The list belongs to every process on the system and changes while it is read: grow
    // the buffer until it fits.
    std::vector<unsigned char> buffer(256 * 1024);
    for (int attempt = 0; attempt < 8; ++attempt) {
        ULONG returned = 0;
        const LONG status = query(kSystemExtendedHandleInformation, buffer.data(),
                                  static_cast<ULONG>(buffer.size()), &returned);
        if (status == kInfoLengthMismatch) {
            buffer.resize(std::max<std::size_t>(2 * buffer.size(), returned + 64 * 1024));
            continue;
        }
        if (status != 0 || buffer.size() < sizeof(HandleListHead))
            return kUnknown;
        const auto* head = reinterpret_cast<const HandleListHead*>(buffer.data());
        const auto* entries = reinterpret_cast<const HandleListEntry*>(head + 1);
        const std::size_t room = (buffer.size() - sizeof(HandleListHead)) / sizeof(HandleListEntry);
        const std::size_t count = std::min<std::size_t>(head->count, room);
        std::int64_t own = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (entries[i].processId == processId)
                ++own;
        }
        return own;
    }
    return kUnknown;
}

ProcessSample SampleProcess(HANDLE process) {
    ProcessSample sample;
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof(counters);
    if (GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                             sizeof(counters))) {
        if (counters.PrivateUsage != 0) {
            sample.privateBytes = static_cast<std::int64_t>(counters.PrivateUsage);
            sample.privateBytesSource = CountSource::System;
        } else if (counters.PagefileUsage != 0) {
            sample.privateBytes = static_cast<std::int64_t>(counters.PagefileUsage);
            sample.privateBytesSource = CountSource::Fallback;
        }
        sample.workingSet = static_cast<std::int64_t>(counters.WorkingSetSize);
    }
    sample.privateCommit = PrivateCommit(process);

    if (const DWORD gdi = GetGuiResources(process, GR_GDIOBJECTS)) {
        sample.gdiObjects = gdi;
        sample.gdiSource = CountSource::System;
    } else if ((sample.gdiObjects = GdiHandleTableCount(process)) != kUnknown) {
        sample.gdiSource = CountSource::Fallback;
    }
    if (const DWORD user = GetGuiResources(process, GR_USEROBJECTS)) {
        sample.userObjects = user;
        sample.userSource = CountSource::System;
    } else {
        sample.userObjects = WindowCount(GetProcessId(process));
        sample.userSource = CountSource::Fallback;
    }

    DWORD handles = 0;
    if (GetProcessHandleCount(process, &handles) && handles != 0) {
        sample.kernelHandles = handles;
        sample.kernelSource = CountSource::System;
    } else if ((sample.kernelHandles = SystemHandleListCount(GetProcessId(process))) != kUnknown) {
        sample.kernelSource = CountSource::Fallback;
    }
    return sample;
}

} // namespace measure
