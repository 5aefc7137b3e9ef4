// The process-wide phase monitor over the port the program chose: made on first use, over
// the factory's port, and freed with its PtmLibInstance.

#include "Oc/PtmLibInstance.h"

#include "Oc/BiosInterface.h"
#include "rtl/MessageBox.h"

#include "FakeFirmwarePort.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using octest::FakeFirmwarePort;
using testing::HasSubstr;

namespace {

// A port that says when it goes.
class WatchedPort : public FakeFirmwarePort {
public:
    explicit WatchedPort(bool& gone) : m_gone(gone) {}
    ~WatchedPort() override { m_gone = true; }

private:
    bool& m_gone;
};

struct Factory {
    int calls = 0;
    bool portGone = false;
    WatchedPort* made = nullptr;

    oc::FirmwarePortFactory Get() {
        return [this] {
            ++calls;
            auto port = std::make_unique<WatchedPort>(portGone);
            port->AddItems(0x11, {oc::ItemFeatureEnable, oc::ItemGroupCount, oc::ItemGroupMap});
            port->items[oc::ItemFeatureEnable] = {1, 1};
            port->items[oc::ItemGroupCount] = {1, 2};
            port->items[oc::ItemGroupMap] = {1, 0x11};
            made = port.get();
            return port;
        };
    }
};

TEST(PtmLibInstanceTest, AStartThatEndsAtOnceMakesNoPort) {
    Factory factory;
    {
        oc::PtmLibInstance instance(factory.Get());
        EXPECT_FALSE(instance.IsCreated());
    }
    EXPECT_EQ(factory.calls, 0);
}

TEST(PtmLibInstanceTest, TheFirstUseMakesThePortOnceAndTheMonitorReadsThroughIt) {
    Factory factory;
    {
        oc::PtmLibInstance instance(factory.Get());
        oc::PtmLib& lib = oc::PtmLib::GetInstance();
        EXPECT_TRUE(instance.IsCreated());
        EXPECT_EQ(&oc::PtmLib::GetInstance(), &lib);
        EXPECT_EQ(factory.calls, 1);
        ASSERT_NE(factory.made, nullptr);
        EXPECT_EQ(&lib.GetPort(), factory.made);
        EXPECT_TRUE(lib.IsEnabled());
        EXPECT_EQ(lib.GetPhaseCount(), 4);
        EXPECT_EQ(factory.made->Count("ord1"), 1);
        EXPECT_FALSE(factory.portGone);
    }
    EXPECT_TRUE(factory.portGone) << "the port is freed with its instance";
}

TEST(PtmLibInstanceTest, AFollowingInstanceStartsAfresh) {
    Factory first, second;
    {
        oc::PtmLibInstance instance(first.Get());
        oc::PtmLib::GetInstance();
    }
    {
        oc::PtmLibInstance instance(second.Get());
        EXPECT_EQ(&oc::PtmLib::GetInstance().GetPort(), second.made);
    }
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
}

void ReportBoxesOnStandardError() {
#ifdef _WIN32
    _putenv("KVELTA_MESSAGE_BOXES=stderr");
#endif
    rtl::SetMessageBoxHandler({});
}

void UseWithoutAnInstance() {
    ReportBoxesOnStandardError();
    oc::PtmLib::GetInstance();
}

void InstallTwice() {
    ReportBoxesOnStandardError();
    Factory factory;
    oc::PtmLibInstance first(factory.Get());
    oc::PtmLibInstance second(factory.Get());
}

void InstallAFactoryThatMakesNothing() {
    ReportBoxesOnStandardError();
    oc::PtmLibInstance instance([] { return std::unique_ptr<oc::FirmwarePort>(); });
    oc::PtmLib::GetInstance();
}

TEST(PtmLibInstanceDeathTest, TheProgramMustChooseItsPort) {
    EXPECT_EXIT(UseWithoutAnInstance(), testing::ExitedWithCode(3),
                HasSubstr("Assertion failed: installed != nullptr, file src\\Oc\\PtmLibInstance"));
    EXPECT_EXIT(InstallTwice(), testing::ExitedWithCode(3),
                HasSubstr("Assertion failed: installed == nullptr, file src\\Oc\\PtmLibInstance"));
    EXPECT_EXIT(InstallAFactoryThatMakesNothing(), testing::ExitedWithCode(3),
                HasSubstr("Assertion failed: m_port != nullptr, file src\\Oc\\PtmLibInstance"));
}

} // namespace
