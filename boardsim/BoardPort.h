#pragma once
// The board simulator: the service library and the ACPI device of a board described by
// a board file, behind the program's firmware port.

#include "boardsim/BoardFile.h"
#include "boardsim/SimulatedDevice.h"
#include "boardsim/SimulatedLibrary.h"

#include "Oc/FirmwarePort.h"

#include <memory>
#include <string>

namespace boardsim {

class BoardPort final : public oc::FirmwarePort {
public:
    // Takes a parsed board file; a file that failed to parse has neither library nor
    // device.
    explicit BoardPort(BoardFile file);
    // The library and the device hold on to this port's board file.
    BoardPort(const BoardPort&) = delete;
    BoardPort& operator=(const BoardPort&) = delete;

    std::uint32_t Startup() override { return m_library.Startup(); }
    std::uint32_t WriteItem(std::uint32_t id, std::uint32_t value, std::uint32_t extra) override {
        return m_library.WriteItem(id, value, extra);
    }
    std::uint32_t ReadItem(std::uint32_t id, std::uint32_t* value) override {
        return m_library.ReadItem(id, value);
    }
    std::uint32_t FetchGroupList(std::uint32_t group, void* list, std::uint32_t* size) override {
        return m_library.FetchGroupList(group, list, size);
    }
    oc::EntryHandle FirstEntry(void* list) override { return m_library.FirstEntry(list); }
    std::uint32_t EntryCount(void* list) override { return m_library.EntryCount(list); }
    const void* EntryData(oc::EntryHandle entry) override { return m_library.EntryData(entry); }
    oc::EntryHandle NextEntry(oc::EntryHandle entry) override { return m_library.NextEntry(entry); }
    std::uint32_t FetchItemList(const void* data, void* list, std::uint32_t* size) override {
        return m_library.FetchItemList(data, list, size);
    }

    bool IsLibraryMissing() const override { return !m_file.GetBoard().libraryPresent; }

    // The simulated process never runs under WOW64.
    bool IsWow64Process() override { return false; }
    bool OpenDevice() override { return m_device.Open(); }
    std::uint32_t GetDeviceError() const override { return m_device.GetOpenError(); }
    bool ControlDevice(std::uint32_t code, const void* input, std::uint32_t inputSize, void* output,
                       std::uint32_t outputSize, std::uint32_t* returned) override {
        return m_device.Control(code, input, inputSize, output, outputSize, returned);
    }

    const BoardFile& GetFile() const { return m_file; }
    SimulatedLibrary& GetLibrary() { return m_library; }
    SimulatedDevice& GetDevice() { return m_device; }

private:
    BoardFile m_file;
    SimulatedLibrary m_library;
    SimulatedDevice m_device;
};

// Loads the board file at path. A file that cannot be read or parsed gets one line on
// standard error naming the file (and the line), and a board with neither library nor
// device, so the program finds the feature disabled.
std::unique_ptr<BoardPort> OpenBoardPort(const std::string& path);

} // namespace boardsim
