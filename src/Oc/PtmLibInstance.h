#pragma once
// The process-wide phase monitor and the firmware port it reads through.
//
// This layer does not choose the port: the program does. Its entry point makes one
// PtmLibInstance with a factory for the port it wants (the real hardware, the board
// simulator, a test's stand-in) before anything calls PtmLib::GetInstance(), and keeps
// it until it returns:
//
//     oc::PtmLibInstance firmware([] { return oc::CreateHardwarePort(); });
//     ...
//     if (oc::PtmLib::GetInstance().IsEnabled()) ...
//
// The first GetInstance() calls the factory and builds the monitor over its port, so a
// start that ends before it needs the firmware loads no library and opens no device.
// Destroying the PtmLibInstance frees the monitor and then the port (and with it the
// service library and the device handle), before the entry point returns rather than
// during static destruction.

#include "Oc/FirmwarePort.h"
#include "Oc/PtmLib.h"

#include <functional>
#include <memory>

namespace oc {

using FirmwarePortFactory = std::function<std::unique_ptr<FirmwarePort>()>;

class PtmLibInstance {
public:
    // Installs the factory. One at a time: a second while the first lives is a
    // programming error, as is a factory that makes no port.
    explicit PtmLibInstance(FirmwarePortFactory factory);
    ~PtmLibInstance();
    PtmLibInstance(const PtmLibInstance&) = delete;
    PtmLibInstance& operator=(const PtmLibInstance&) = delete;

    // Whether PtmLib::GetInstance() has made the port and the monitor yet.
    bool IsCreated() const { return m_lib != nullptr; }

private:
    friend class PtmLib;
    PtmLib& Get();

    FirmwarePortFactory m_factory;
    // Declared in the order of creation, so the monitor goes before its port.
    std::unique_ptr<FirmwarePort> m_port;
    std::unique_ptr<PtmLib> m_lib;
};

} // namespace oc
