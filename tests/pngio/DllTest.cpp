// pngio.dll as the program meets it: loaded by path, entry points found by their plain
// names and called with the standard calling convention.

#include "MemoryStreams.h"
#include "PngBuilder.h"
#include "pngio/pngio.h"
#include "vcl/core/FileNames.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace testpng;

namespace {

class PngioDll : public ::testing::Test {
protected:
    void SetUp() override {
        m_module =
            LoadLibraryA((vcl::ExtractFilePath(vcl::ExecutablePath()) + "pngio.dll").c_str());
        ASSERT_NE(m_module, nullptr) << "pngio.dll beside the test";
        readPngEx = Find<ReadPngExProc>("ReadPngEx");
        writePngEx = Find<WritePngExProc>("WritePngEx");
        freePngData = Find<FreePngDataProc>("FreePngData");
        allocatePngData = Find<AllocatePngDataProc>("AllocatePngData");
    }
    void TearDown() override {
        if (m_module != nullptr)
            FreeLibrary(m_module);
    }

    template <typename Proc> Proc Find(const char* name) {
        return reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(m_module, name)));
    }

    HMODULE m_module = nullptr;
    ReadPngExProc readPngEx = nullptr;
    WritePngExProc writePngEx = nullptr;
    FreePngDataProc freePngData = nullptr;
    AllocatePngDataProc allocatePngData = nullptr;
};

bool IsEmptyRecord(const PngImageInfo& info) {
    const PngImageInfo empty{};
    return std::memcmp(&info, &empty, sizeof(info)) == 0;
}

} // namespace

TEST_F(PngioDll, ExportsItsEntryPointsByTheirPlainNames) {
    EXPECT_NE(readPngEx, nullptr);
    EXPECT_NE(writePngEx, nullptr);
    EXPECT_NE(freePngData, nullptr);
    EXPECT_NE(allocatePngData, nullptr);
    for (const char* decorated : {"ReadPngEx@12", "_ReadPngEx@12", "_ReadPngEx"})
        EXPECT_EQ(GetProcAddress(m_module, decorated), nullptr) << decorated;
}

TEST_F(PngioDll, DecodesThroughTheCallbackAndFrees) {
    ASSERT_NE(readPngEx, nullptr);
    ASSERT_NE(freePngData, nullptr);
    const Bytes png = SimplePng(2, 1, 6, {10, 20, 30, 0, 10, 20, 30, 128});
    MemoryReader reader(png);
    reader.maxPiece = 5;
    PngImageInfo info{};
    ASSERT_NE(readPngEx(&info, ReadMemory, &reader), 0);
    EXPECT_EQ(info.width, 2u);
    EXPECT_EQ(info.height, 1u);
    EXPECT_EQ(info.colorType, 6u);
    EXPECT_EQ(Bytes(info.rows[0], info.rows[0] + 8), (Bytes{10, 20, 30, 0, 10, 20, 30, 128}));
    freePngData(&info);
    EXPECT_TRUE(IsEmptyRecord(info));

    Bytes broken = png;
    broken.pop_back();
    MemoryReader brokenReader(broken);
    EXPECT_EQ(readPngEx(&info, ReadMemory, &brokenReader), 0);
    EXPECT_TRUE(IsEmptyRecord(info));
}

TEST_F(PngioDll, WritesWhatItReadsBack) {
    ASSERT_NE(allocatePngData, nullptr);
    ASSERT_NE(writePngEx, nullptr);
    PngImageInfo info{};
    info.width = 2;
    info.height = 2;
    info.colorType = 2;
    ASSERT_NE(allocatePngData(&info), 0);
    for (std::uint32_t r = 0; r < 2; ++r)
        for (std::uint32_t i = 0; i < 6; ++i)
            info.rows[r][i] = static_cast<std::uint8_t>(10 * r + i);
    MemoryWriter writer;
    ASSERT_NE(writePngEx(&info, WriteMemory, &writer), 0);
    freePngData(&info);

    MemoryReader reader(writer.bytes);
    ASSERT_NE(readPngEx(&info, ReadMemory, &reader), 0);
    EXPECT_EQ(Bytes(info.rows[1], info.rows[1] + 6), (Bytes{10, 11, 12, 13, 14, 15}));
    freePngData(&info);
}
