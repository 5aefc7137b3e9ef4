#include "Oc/HardwarePort.h"

namespace oc {

namespace {

// Systems other than Windows have neither the service library nor the device.
class NoHardwarePort final : public HardwarePort {
public:
    const std::vector<LibraryAttempt>& GetLibraryAttempts() const override { return m_none; }
    const std::vector<int>& GetMissingOrdinals() const override { return m_noOrdinals; }
    std::uint32_t Startup() override { return 0; }
    std::uint32_t WriteItem(std::uint32_t, std::uint32_t, std::uint32_t) override { return 0; }
    std::uint32_t ReadItem(std::uint32_t, std::uint32_t*) override { return 0; }
    std::uint32_t FetchGroupList(std::uint32_t, void*, std::uint32_t*) override { return 0; }
    EntryHandle FirstEntry(void*) override { return 0; }
    std::uint32_t EntryCount(void*) override { return 0; }
    const void* EntryData(EntryHandle) override { return nullptr; }
    EntryHandle NextEntry(EntryHandle) override { return 0; }
    std::uint32_t FetchItemList(const void*, void*, std::uint32_t*) override { return 0; }
    bool IsWow64Process() override { return false; }
    bool OpenDevice() override { return false; }
    std::uint32_t GetDeviceError() const override { return 0; }
    bool ControlDevice(std::uint32_t, const void*, std::uint32_t, void*, std::uint32_t,
                       std::uint32_t*) override {
        return false;
    }

private:
    std::vector<LibraryAttempt> m_none;
    std::vector<int> m_noOrdinals;
};

} // namespace

std::unique_ptr<HardwarePort> CreateHardwarePort() {
    return std::make_unique<NoHardwarePort>();
}

} // namespace oc
