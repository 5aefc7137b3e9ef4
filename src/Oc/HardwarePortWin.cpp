#include "Oc/HardwarePort.h"

#include "rtl/Library.h"

#include <windows.h>

namespace oc {

namespace {

constexpr const char* kLibraryName = "VMACPI.DLL";
constexpr const char* kDeviceName = "\\\\.\\VLXACPI";

// The library's entries, by ordinal: standard calling convention, 32-bit integers,
// pointer-wide addresses and handles.
using StartupFn = DWORD(WINAPI*)();
using WriteItemFn = DWORD(WINAPI*)(DWORD id, DWORD value, DWORD extra);
using ReadItemFn = DWORD(WINAPI*)(DWORD id, DWORD* value);
using FetchGroupListFn = DWORD(WINAPI*)(DWORD group, void* list, DWORD* size);
using FirstEntryFn = ULONG_PTR(WINAPI*)(void* list);
using EntryCountFn = DWORD(WINAPI*)(void* list);
using EntryDataFn = void*(WINAPI*)(ULONG_PTR entry);
using NextEntryFn = ULONG_PTR(WINAPI*)(ULONG_PTR entry);
using FetchItemListFn = DWORD(WINAPI*)(const void* data, void* list, DWORD* size);
using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE process, BOOL* wow64);

// The service library and the device of the real machine.
class WindowsHardwarePort final : public HardwarePort {
public:
    WindowsHardwarePort()
        : m_library(kLibraryName, rtl::LibraryPlaces::ExecutableThenSystemFolder) {
        for (const rtl::LibraryAttempt& attempt : m_library.GetAttempts())
            m_attempts.push_back({attempt.path, attempt.error});
        m_isWow64Process =
            rtl::LookupSystemFunction<IsWow64ProcessFn>("kernel32", "IsWow64Process");
        Bind(m_startup, 1);
        Bind(m_writeItem, 2);
        Bind(m_readItem, 3);
        Bind(m_fetchGroupList, 5);
        Bind(m_firstEntry, 6);
        Bind(m_entryCount, 7);
        Bind(m_entryData, 9);
        Bind(m_nextEntry, 10);
        Bind(m_fetchItemList, 11);
    }

    WindowsHardwarePort(const WindowsHardwarePort&) = delete;
    WindowsHardwarePort& operator=(const WindowsHardwarePort&) = delete;

    // The device is closed before the library it belongs to is freed.
    ~WindowsHardwarePort() override {
        if (m_device != INVALID_HANDLE_VALUE)
            CloseHandle(m_device);
    }

    std::uint32_t Startup() override { return m_startup ? m_startup() : 0; }

    std::uint32_t WriteItem(std::uint32_t id, std::uint32_t value, std::uint32_t extra) override {
        return m_writeItem ? m_writeItem(id, value, extra) : 0;
    }

    std::uint32_t ReadItem(std::uint32_t id, std::uint32_t* value) override {
        if (!m_readItem)
            return 0;
        DWORD read = *value;
        const DWORD result = m_readItem(id, &read);
        *value = read;
        return result;
    }

    std::uint32_t FetchGroupList(std::uint32_t group, void* list, std::uint32_t* size) override {
        if (!m_fetchGroupList)
            return 0;
        DWORD bytes = *size;
        const DWORD result = m_fetchGroupList(group, list, &bytes);
        *size = bytes;
        return result;
    }

    EntryHandle FirstEntry(void* list) override { return m_firstEntry ? m_firstEntry(list) : 0; }

    std::uint32_t EntryCount(void* list) override { return m_entryCount ? m_entryCount(list) : 0; }

    const void* EntryData(EntryHandle entry) override {
        return m_entryData ? m_entryData(entry) : nullptr;
    }

    EntryHandle NextEntry(EntryHandle entry) override {
        return m_nextEntry ? m_nextEntry(entry) : 0;
    }

    std::uint32_t FetchItemList(const void* data, void* list, std::uint32_t* size) override {
        if (!m_fetchItemList)
            return 0;
        DWORD bytes = *size;
        const DWORD result = m_fetchItemList(data, list, &bytes);
        *size = bytes;
        return result;
    }

    const std::vector<LibraryAttempt>& GetLibraryAttempts() const override { return m_attempts; }
    const std::vector<int>& GetMissingOrdinals() const override { return m_missingOrdinals; }

    bool IsWow64Process() override {
        BOOL wow64 = FALSE;
        return m_isWow64Process && m_isWow64Process(GetCurrentProcess(), &wow64) && wow64;
    }

    bool OpenDevice() override {
        if (m_device == INVALID_HANDLE_VALUE) {
            m_device =
                CreateFileA(kDeviceName, GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
            m_deviceError = m_device == INVALID_HANDLE_VALUE ? GetLastError() : 0;
        }
        return m_device != INVALID_HANDLE_VALUE;
    }

    std::uint32_t GetDeviceError() const override { return m_deviceError; }

    bool ControlDevice(std::uint32_t code, const void* input, std::uint32_t inputSize, void* output,
                       std::uint32_t outputSize, std::uint32_t* returned) override {
        if (m_device == INVALID_HANDLE_VALUE)
            return false;
        DWORD bytes = 0;
        const BOOL ok = DeviceIoControl(m_device, code, const_cast<void*>(input), inputSize, output,
                                        outputSize, &bytes, nullptr);
        *returned = bytes;
        return ok != FALSE;
    }

private:
    // Looks the ordinal up in the loaded library; one it lacks is noted for a diagnosis.
    template <typename Function> void Bind(Function& function, int ordinal) {
        if (m_library.Get() == nullptr)
            return;
        function = rtl::LookupFunction<Function>(m_library.Get(), static_cast<WORD>(ordinal));
        if (function == nullptr)
            m_missingOrdinals.push_back(ordinal);
    }

    rtl::Library m_library;
    std::vector<LibraryAttempt> m_attempts;
    std::vector<int> m_missingOrdinals;
    IsWow64ProcessFn m_isWow64Process = nullptr;
    StartupFn m_startup = nullptr;
    WriteItemFn m_writeItem = nullptr;
    ReadItemFn m_readItem = nullptr;
    FetchGroupListFn m_fetchGroupList = nullptr;
    FirstEntryFn m_firstEntry = nullptr;
    EntryCountFn m_entryCount = nullptr;
    EntryDataFn m_entryData = nullptr;
    NextEntryFn m_nextEntry = nullptr;
    FetchItemListFn m_fetchItemList = nullptr;
    HANDLE m_device = INVALID_HANDLE_VALUE;
    DWORD m_deviceError = 0;
};

} // namespace

std::unique_ptr<HardwarePort> CreateHardwarePort() {
    return std::make_unique<WindowsHardwarePort>();
}

} // namespace oc
