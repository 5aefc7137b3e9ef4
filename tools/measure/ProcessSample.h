#pragma once
// What a process costs the system right now, read from outside the process (or from
// inside, with GetCurrentProcess()):
//   ProcessSample        memory and handle counts of one moment
//   SampleProcess        takes one; every figure the system cannot give reads kUnknown
//   HeapBytesInUse       the bytes allocated on this process's heaps (this process only)
//   OwnedProcess         a process handle with its one owner
//
// Each figure says where it comes from, because under Wine several of the system's own
// counters are missing or mean something else (docs/PERFORMANCE.md):
//   private bytes    PROCESS_MEMORY_COUNTERS_EX::PrivateUsage, the committed private memory;
//                    Wine 8 leaves it 0, and then PagefileUsage, which Windows defines as
//                    the same figure; Wine fills it from resident memory (it rises when
//                    pages are touched, not when they are committed).
//   working set      WorkingSetSize. Under Wine the Linux process's VmRSS, which counts
//                    Wine's and the X libraries' mapped code in full.
//   private commit   the committed private regions of the process's Windows address
//                    space, walked with VirtualQueryEx: Windows' definition of private
//                    bytes, and the same walk means the same thing under Wine.
//   GDI objects      GetGuiResources where the system counts them; Wine's answers 0, so
//                    then the live entries of the process's GDI handle table (read from
//                    its process environment block; 64-bit only: Wine publishes no
//                    table to a 32-bit process, whose count then reads kUnknown).
//   user objects     GetGuiResources where the system counts them; otherwise the windows
//                    of the process (top-level, children and message-only). Menus, icons,
//                    cursors and hooks are user objects too, but nothing outside the
//                    process can count them under Wine.
//   kernel handles   GetProcessHandleCount where the system counts them; Wine's answers 0,
//                    so then the entries of the system's handle list
//                    (NtQuerySystemInformation) that belong to the process.

#include "Unknown.h"

#include <windows.h>

#include <cstdint>
#include <utility>

namespace measure {

enum class CountSource { System, Fallback, None };

struct ProcessSample {
    std::int64_t privateBytes = kUnknown;
    std::int64_t workingSet = kUnknown;
    std::int64_t privateCommit = kUnknown;
    std::int64_t gdiObjects = kUnknown;
    std::int64_t userObjects = kUnknown;
    std::int64_t kernelHandles = kUnknown;
    // Whether each count came from the system's own counter or from the fallback above.
    CountSource privateBytesSource = CountSource::None;
    CountSource gdiSource = CountSource::None;
    CountSource userSource = CountSource::None;
    CountSource kernelSource = CountSource::None;
};

// The process handle needs PROCESS_QUERY_INFORMATION and PROCESS_VM_READ.
ProcessSample SampleProcess(HANDLE process);

// The single figures, for callers that want one of them.
std::int64_t PrivateCommit(HANDLE process);
std::int64_t GdiHandleTableCount(HANDLE process);
std::int64_t WindowCount(DWORD processId);
std::int64_t SystemHandleListCount(DWORD processId);

// The busy blocks of every heap of this process, walked with HeapWalk: byte-exact, and the
// same under Wine, where the heaps are Wine's own implementation of the system's.
std::int64_t HeapBytesInUse();

// The access SampleProcess needs.
constexpr DWORD kSampleAccess = PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | SYNCHRONIZE;

class OwnedProcess {
public:
    OwnedProcess() = default;
    explicit OwnedProcess(HANDLE handle) : m_handle(handle) {}
    ~OwnedProcess() { Reset(); }
    OwnedProcess(OwnedProcess&& other) noexcept
        : m_handle(std::exchange(other.m_handle, nullptr)) {}
    OwnedProcess& operator=(OwnedProcess&& other) noexcept {
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, nullptr);
        }
        return *this;
    }
    OwnedProcess(const OwnedProcess&) = delete;
    OwnedProcess& operator=(const OwnedProcess&) = delete;

    HANDLE Get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }
    void Reset() {
        if (m_handle != nullptr)
            CloseHandle(std::exchange(m_handle, nullptr));
    }

private:
    HANDLE m_handle = nullptr;
};

} // namespace measure
