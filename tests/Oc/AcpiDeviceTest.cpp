#include "Oc/AcpiDevice.h"

#include "FakeFirmwarePort.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

using octest::FakeFirmwarePort;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

using Bytes = std::vector<std::uint8_t>;

// "RBEC" (182, 19): the two argument records as the device reads them.
const Bytes kBlock = {0, 0, 4, 0, 182, 0, 0, 0, /**/ 0, 0, 4, 0, 19, 0, 0, 0};

Bytes Head() {
    return {4, 0, 0, 0, 'R', 'B', 'E', 'C', 2, 0, 0, 0, 16, 0, 0, 0};
}

TEST(MethodRequestTest, TheBlockInline) {
    oc::MethodRequest request;
    oc::EncodeMethodRequest(request, "RBEC", 182, 19, oc::RequestLayout::BlockInline, 0x12345678);
    Bytes expected = Head();
    expected.insert(expected.end(), kBlock.begin(), kBlock.end());
    EXPECT_EQ(request.inputSize, 32u);
    EXPECT_THAT(request.input, ElementsAreArray(expected));
    EXPECT_THAT(request.block, ElementsAreArray(kBlock));
}

TEST(MethodRequestTest, TheBlocksAddress) {
    oc::MethodRequest request;
    oc::EncodeMethodRequest(request, "RBEC", 182, 19, oc::RequestLayout::BlockAddress, 0x12345678);
    Bytes expected = Head();
    expected.insert(expected.end(), {0x78, 0x56, 0x34, 0x12});
    EXPECT_EQ(request.inputSize, 20u);
    EXPECT_THAT(Bytes(request.input.begin(), request.input.begin() + 20),
                ElementsAreArray(expected));
    EXPECT_THAT(request.block, ElementsAreArray(kBlock));
}

TEST(MethodRequestTest, OnlyA32BitProcessOnA32BitSystemSendsAnAddress) {
    struct Case {
        bool wow64;
        bool program64;
        oc::RequestLayout layout;
    };
    for (const Case& c : {Case{false, false, oc::RequestLayout::BlockAddress},
                          Case{true, false, oc::RequestLayout::BlockInline},
                          Case{false, true, oc::RequestLayout::BlockInline},
                          Case{true, true, oc::RequestLayout::BlockInline}})
        EXPECT_EQ(oc::ChooseRequestLayout(c.wow64, c.program64), c.layout)
            << c.wow64 << c.program64;
}

TEST(AcpiDeviceTest, OpeningAsksForWow64ThenOpensAndSendsTheStartRequest) {
    for (bool startAnswered : {true, false}) {
        FakeFirmwarePort port;
        port.startRequestSucceeds = startAnswered;
        oc::AcpiDevice device(port);
        EXPECT_TRUE(device.OpenAcpiDevice());
        EXPECT_THAT(port.calls, ElementsAre("wow64", "open", "ioctl(0x22240C)"));
        ASSERT_EQ(port.requests.size(), 1u);
        EXPECT_TRUE(port.requests[0].input.empty());
        EXPECT_EQ(port.requests[0].outputSize, 4u);
    }
}

TEST(AcpiDeviceTest, ADeviceThatDoesNotOpenSendsNothingAndFailsEveryRequest) {
    FakeFirmwarePort port;
    port.deviceOpens = false;
    oc::AcpiDevice device(port);
    EXPECT_FALSE(device.OpenAcpiDevice());
    std::uint32_t result = 0;
    EXPECT_FALSE(device.EvaluateRbec(182, 17, result));
    EXPECT_THAT(port.calls, ElementsAre("wow64", "open"));
}

TEST(AcpiDeviceTest, ThisBuildsRequestLayoutWhateverWow64Says) {
    for (bool wow64 : {false, true}) {
        FakeFirmwarePort port;
        port.wow64 = wow64;
        port.rbec[3].raw = 0x85;
        oc::AcpiDevice device(port);
        device.OpenAcpiDevice();
        std::uint32_t result = 0;
        ASSERT_TRUE(device.EvaluateRbec(182, 20, result));
        EXPECT_EQ(result, 0x85u);
        const octest::DeviceRequest& request = port.requests.back();
        EXPECT_EQ(request.code, 0x00222404u);
        EXPECT_EQ(request.outputSize, 4096u);
        const Bytes block = {0, 0, 4, 0, 182, 0, 0, 0, 0, 0, 4, 0, 20, 0, 0, 0};
        Bytes expected = Head();
        if (sizeof(void*) == 8 || wow64) {
            expected.insert(expected.end(), block.begin(), block.end());
        } else {
            expected.resize(20);
            std::copy(request.input.begin() + 16, request.input.end(), expected.begin() + 16);
            EXPECT_THAT(request.addressedBlock, ElementsAreArray(block));
        }
        EXPECT_THAT(request.input, ElementsAreArray(expected)) << "wow64 " << wow64;
    }
}

TEST(AcpiDeviceTest, AResultNeedsTwentyBytes) {
    struct Case {
        bool ok;
        std::uint32_t returned;
        bool evaluated;
    };
    for (const Case& c : {Case{true, 20, true}, Case{true, 4096, true}, Case{true, 19, false},
                          Case{true, 16, false}, Case{true, 0, false}, Case{false, 20, false}}) {
        FakeFirmwarePort port;
        port.rbec[0] = {c.ok, 0x2D, c.returned};
        oc::AcpiDevice device(port);
        device.OpenAcpiDevice();
        std::uint32_t result = 7;
        EXPECT_EQ(device.EvaluateRbec(182, 17, result), c.evaluated) << c.returned;
        EXPECT_EQ(result, c.evaluated ? 0x2Du : 7u) << c.returned;
    }
}

TEST(AcpiDeviceTest, CallAcpiMethodReplacesTheSizeWithTheBytesReturned) {
    FakeFirmwarePort port;
    port.rbec[1] = {true, 1, 24};
    oc::AcpiDevice device(port);
    device.OpenAcpiDevice();
    std::vector<std::uint8_t> output(64);
    std::uint32_t size = 64;
    EXPECT_TRUE(device.CallAcpiMethod("RBEC", 182, 18, output.data(), size));
    EXPECT_EQ(size, 24u);
    EXPECT_EQ(port.requests.back().outputSize, 64u);
}

} // namespace
