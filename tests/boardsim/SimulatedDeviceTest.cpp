#include "boardsim/SimulatedDevice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kStart = 0x0022240C;
constexpr std::uint32_t kCall = 0x00222404;

Bytes Block(std::uint8_t group) {
    return {0, 0, 4, 0, 182, 0, 0, 0, 0, 0, 4, 0, static_cast<std::uint8_t>(17 + group), 0, 0, 0};
}

Bytes InlineRequest(std::uint8_t group) {
    Bytes request = {4, 0, 0, 0, 'R', 'B', 'E', 'C', 2, 0, 0, 0, 16, 0, 0, 0};
    const Bytes block = Block(group);
    request.insert(request.end(), block.begin(), block.end());
    return request;
}

Bytes AddressRequest(std::uint32_t address) {
    Bytes request = {4, 0, 0, 0, 'R', 'B', 'E', 'C', 2, 0, 0, 0, 16, 0, 0, 0};
    for (int i = 0; i < 4; ++i)
        request.push_back(static_cast<std::uint8_t>(address >> (8 * i)));
    return request;
}

class SimulatedDeviceTest : public testing::Test {
protected:
    void Use(const std::string& text) {
        std::string error;
        ASSERT_TRUE(file.Parse(text, "", error)) << error;
    }

    // The raw result of a request, or -1 when the device refuses it.
    long long Call(const Bytes& input, std::uint32_t outputSize = 4096) {
        std::vector<std::uint8_t> output(outputSize + 1, 0xEE);
        std::uint32_t returned = 0;
        if (!device.Control(kCall, input.data(), static_cast<std::uint32_t>(input.size()),
                            output.data(), outputSize, &returned))
            return -1;
        EXPECT_EQ(returned, 20u);
        EXPECT_EQ(output[outputSize], 0xEE) << "wrote past the output";
        const Bytes head = {4, 0, 0, 0, 20, 0, 0, 0, 1, 0, 0, 0, 0, 0, 4, 0};
        EXPECT_TRUE(std::equal(head.begin(), head.end(), output.begin()));
        std::uint32_t raw = 0;
        for (int i = 3; i >= 0; --i)
            raw = raw << 8 | output[16 + i];
        return raw;
    }

    boardsim::BoardFile file;
    boardsim::SimulatedDevice device{file};
};

TEST_F(SimulatedDeviceTest, AnswersTheStartRequestAndEachGroupsReading) {
    Use("rbec = 10 11 12 13 0x80 0x85 0x7F 0xFF\n");
    ASSERT_TRUE(device.Open());
    std::uint8_t answer[4] = {};
    std::uint32_t returned = 0;
    EXPECT_TRUE(device.Control(kStart, nullptr, 0, answer, 4, &returned));
    EXPECT_EQ(returned, 4u);
    const long long expected[] = {10, 11, 12, 13, 0x80, 0x85, 0x7F, 0xFF};
    for (std::uint8_t g = 0; g < 8; ++g)
        EXPECT_EQ(Call(InlineRequest(g)), expected[g]) << int{g};
}

TEST_F(SimulatedDeviceTest, ReadsTheArgumentBlockAtItsAddress) {
    Use("rbec = 10 11 12 13 14 15 16 17\n");
    device.Open();
    const Bytes block = Block(6);
    device.SetMemoryReader([&block](std::uint32_t address, void* out, std::size_t size) {
        if (address != 0xCAFE0010 || size != block.size())
            return false;
        std::memcpy(out, block.data(), size);
        return true;
    });
    EXPECT_EQ(Call(AddressRequest(0xCAFE0010)), 16);
    EXPECT_EQ(Call(AddressRequest(0xCAFE0020)), -1);
}

TEST_F(SimulatedDeviceTest, ThisProcessCanOnlyLendAnAddressWhenItIs32Bit) {
    Use("rbec = 10 11 12 13 14 15 16 17\n");
    device.Open();
    const Bytes block = Block(2);
    const auto address = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(block.data()));
    EXPECT_EQ(Call(AddressRequest(address)), sizeof(void*) == 4 ? 12 : -1);
    EXPECT_EQ(Call(AddressRequest(0)), -1);
}

TEST_F(SimulatedDeviceTest, RefusesEveryRequestThatIsNotExactlyWellFormed) {
    Use("rbec = 10 11 12 13 14 15 16 17\n");
    device.Open();
    struct Change {
        std::size_t offset;
        std::uint8_t value;
        const char* what;
    };
    const Change changes[] = {
        {0, 5, "leading word"},          {4, 'X', "method name"},
        {7, 'c', "method name case"},    {8, 3, "argument count"},
        {11, 1, "argument count high"},  {12, 24, "block size"},
        {16, 1, "first record type"},    {18, 8, "first record length"},
        {20, 183, "selector"},           {24, 2, "second record type"},
        {26, 1, "second record length"}, {28, 16, "group below 17"},
        {28, 25, "group above 24"},      {31, 1, "group high byte"},
    };
    for (const Change& change : changes) {
        Bytes request = InlineRequest(0);
        request[change.offset] = change.value;
        EXPECT_EQ(Call(request), -1) << change.what;
    }
    Bytes longer = InlineRequest(0);
    longer.push_back(0);
    Bytes shorter = InlineRequest(0);
    shorter.pop_back();
    EXPECT_EQ(Call(longer), -1);
    EXPECT_EQ(Call(shorter), -1);
    const Bytes whole = InlineRequest(0);
    EXPECT_EQ(Call(Bytes(whole.begin(), whole.begin() + 24)), -1);
    EXPECT_EQ(Call(InlineRequest(0), 19), -1);

    const Bytes good = InlineRequest(0);
    std::uint8_t output[32];
    std::uint32_t returned = 0;
    EXPECT_FALSE(device.Control(kCall, nullptr, 32, output, 32, &returned));
    EXPECT_FALSE(device.Control(kCall, good.data(), 32, nullptr, 32, &returned));
    EXPECT_FALSE(device.Control(kCall, good.data(), 32, output, 32, nullptr));
    EXPECT_FALSE(device.Control(0x00222408, good.data(), 32, output, 32, &returned));
    EXPECT_FALSE(device.Control(kStart, good.data(), 32, output, 32, &returned));
    EXPECT_FALSE(device.Control(kStart, nullptr, 0, output, 3, &returned));
    EXPECT_EQ(device.GetAnswered(), 0);
    EXPECT_EQ(Call(good), 10);
}

TEST_F(SimulatedDeviceTest, NothingAnswersBeforeOpenOrWithoutTheDevice) {
    Use("rbec = 10 11 12 13 14 15 16 17\n");
    EXPECT_EQ(Call(InlineRequest(0)), -1);
    boardsim::BoardFile absent;
    std::string error;
    ASSERT_TRUE(absent.Parse("device = absent\n", "", error));
    boardsim::SimulatedDevice none(absent);
    EXPECT_FALSE(none.Open());
}

TEST_F(SimulatedDeviceTest, AFailingGroupFailsAlone) {
    Use("rbec = 10 11 12 13 14 15 16 17\nrbec_fail = 1 6\n");
    device.Open();
    const long long expected[] = {10, -1, 12, 13, 14, 15, -1, 17};
    for (std::uint8_t g = 0; g < 8; ++g)
        EXPECT_EQ(Call(InlineRequest(g)), expected[g]) << int{g};
}

TEST_F(SimulatedDeviceTest, DriftWandersADegreeOrTwoFromTheSecondReadOn) {
    Use("rbec = 45 0x83 0 0 0 0 0 0\ndrift = 1\n");
    device.Open();
    for (std::uint8_t g : {0, 1}) {
        const int board = g == 0 ? 45 : -3;
        EXPECT_EQ(Call(InlineRequest(g)), g == 0 ? 45 : 0x83);
        std::set<int> seen;
        for (int read = 0; read < 200; ++read) {
            const long long raw = Call(InlineRequest(g));
            const int temperature =
                raw < 128 ? static_cast<int>(raw) : -static_cast<int>(raw - 128);
            EXPECT_LE(std::abs(temperature - board), 2);
            seen.insert(temperature);
        }
        EXPECT_GE(seen.size(), 3u);
    }
}

} // namespace
