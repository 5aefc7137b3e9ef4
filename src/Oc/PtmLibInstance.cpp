#include "Oc/PtmLibInstance.h"

#include "rtl/Assert.h"

#include <utility>

namespace oc {

namespace {
// The installed instance; only the program entry (or a test) installs one.
PtmLibInstance* installed = nullptr;
} // namespace

PtmLibInstance::PtmLibInstance(FirmwarePortFactory factory) : m_factory(std::move(factory)) {
    KV_ASSERT(installed == nullptr, "installed == nullptr", "src\\Oc\\PtmLibInstance");
    installed = this;
}

PtmLibInstance::~PtmLibInstance() {
    m_lib.reset();
    m_port.reset();
    installed = nullptr;
}

PtmLib& PtmLibInstance::Get() {
    if (m_lib == nullptr) {
        m_port = m_factory ? m_factory() : nullptr;
        KV_ASSERT(m_port != nullptr, "m_port != nullptr", "src\\Oc\\PtmLibInstance");
        m_lib = std::make_unique<PtmLib>(*m_port);
    }
    return *m_lib;
}

PtmLib& PtmLib::GetInstance() {
    KV_ASSERT(installed != nullptr, "installed != nullptr", "src\\Oc\\PtmLibInstance");
    return installed->Get();
}

} // namespace oc
