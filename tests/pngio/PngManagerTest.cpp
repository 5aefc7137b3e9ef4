// The program's PNG loader over the real pngio.dll: the pixels the rest of the program
// gets, files that cannot be opened or decoded, and a library that is missing or incomplete.

#include "PngBuilder.h"
#include "TempFolder.h"
#include "app/monitor/PngReader.h"
#include "rtl/WideText.h"
#include "support/Pixels.h"
#include "vcl/core/Exceptions.h"
#include "vcl/core/FileNames.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace testpng;
using testpixels::At32;
using testpixels::Bgra;

namespace {

std::vector<Bgra> AllPixels(const vcl::TBitmap& b) {
    std::vector<Bgra> pixels;
    for (int y = 0; y < b.GetHeight(); ++y)
        for (int x = 0; x < b.GetWidth(); ++x)
            pixels.push_back(At32(b, x, y));
    return pixels;
}

// A 2 x 2 bitmap that no decoded picture in these tests looks like.
void FillPattern(vcl::TBitmap& b) {
    testpixels::Filled32(b, 2, 2, {1, 2, 3, 4});
    testpixels::Put32(b, 1, 1, {5, 6, 7, 8});
}

struct ChangeCounter {
    int changes = 0;
    void OnChange(vcl::TObject*) { ++changes; }
};

class MemoryStream : public InputStream {
public:
    explicit MemoryStream(Bytes bytes, std::int32_t piece = 0x7FFFFFFF)
        : m_bytes(std::move(bytes)), m_piece(piece) {}
    std::int32_t Read(void* buffer, std::int32_t count) override {
        const std::size_t n =
            std::min({std::size_t(count), std::size_t(m_piece), m_bytes.size() - m_pos});
        if (n > 0)
            std::memcpy(buffer, m_bytes.data() + m_pos, n);
        m_pos += n;
        return static_cast<std::int32_t>(n);
    }

private:
    Bytes m_bytes;
    std::int32_t m_piece;
    std::size_t m_pos = 0;
};

class FailingStream : public InputStream {
public:
    explicit FailingStream(bool throws) : m_throws(throws) {}
    std::int32_t Read(void*, std::int32_t) override {
        if (m_throws)
            throw vcl::Exception("read error");
        return -1;
    }

private:
    bool m_throws;
};

std::string ExecutableFolder() {
    return vcl::ExtractFilePath(vcl::ExecutablePath());
}

} // namespace

TEST(PngManager, TheRealLibraryIsComplete) {
    EXPECT_EQ(PngManager::GetInstance().GetLibraryProblem(), "");
    EXPECT_EQ(&PngManager::GetInstance(), &PngManager::GetInstance());
}

TEST(PngManager, PixelsBecomeBgraWithStraightAlphaAndTransparentBlack) {
    TempFolder folder;
    const struct {
        const char* name;
        Bytes png;
        std::vector<Bgra> pixels;
    } cases[] = {
        {"RGBA",
         SimplePng(5, 1, 6,
                   {10, 20, 30, 0, 10, 20, 30, 128, 10, 20, 30, 255, 255, 255, 255, 1, 0, 0, 0, 0}),
         {{0, 0, 0, 0}, {30, 20, 10, 128}, {30, 20, 10, 255}, {255, 255, 255, 1}, {0, 0, 0, 0}}},
        {"RGB", SimplePng(2, 1, 2, {10, 20, 30, 0, 0, 0}), {{30, 20, 10, 255}, {0, 0, 0, 255}}},
        {"grey", SimplePng(1, 1, 0, {77}), {{77, 77, 77, 255}}},
        {"palette with transparency",
         Png({Ihdr(3, 1, 8, 3), Chunk("PLTE", {10, 20, 30, 40, 50, 60, 70, 80, 90}),
              Chunk("tRNS", {0, 128}), Chunk("IDAT", Zlib(Scanlines({0, 1, 2}, 3))), Iend()}),
         {{0, 0, 0, 0}, {60, 50, 40, 128}, {90, 80, 70, 255}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vcl::TBitmap bitmap;
        LoadPngFile(folder.Write("picture.png", c.png), bitmap);
        EXPECT_EQ(bitmap.GetPixelFormat(), vcl::pf32bit);
        EXPECT_EQ(bitmap.GetWidth(), static_cast<int>(c.pixels.size()));
        EXPECT_EQ(bitmap.GetHeight(), 1);
        EXPECT_EQ(AllPixels(bitmap), c.pixels);
    }
}

TEST(PngManager, ScanLineZeroIsTheTopRow) {
    TempFolder folder;
    vcl::TBitmap bitmap;
    LoadPngFile(folder.Write("rows.png", SimplePng(1, 3, 2, {1, 1, 1, 2, 2, 2, 3, 3, 3})), bitmap);
    EXPECT_EQ(AllPixels(bitmap),
              (std::vector<Bgra>{{1, 1, 1, 255}, {2, 2, 2, 255}, {3, 3, 3, 255}}));
}

TEST(PngManager, AOnePixelPictureGivesAOnePixelBitmap) {
    TempFolder folder;
    vcl::TBitmap bitmap;
    testpixels::Filled24(bitmap, 4, 4, {9, 9, 9});
    LoadPngFile(folder.Write("dot.png", SimplePng(1, 1, 6, {200, 100, 50, 25})), bitmap);
    EXPECT_EQ(bitmap.GetPixelFormat(), vcl::pf32bit);
    EXPECT_EQ(bitmap.GetWidth(), 1);
    EXPECT_EQ(bitmap.GetHeight(), 1);
    EXPECT_EQ(At32(bitmap, 0, 0), (Bgra{50, 100, 200, 25}));
}

TEST(PngManager, TheSecondFileLoadedReplacesTheFirstEntirely) {
    TempFolder folder;
    const std::string big =
        folder.Write("big.png", SimplePng(3, 2, 6, Bytes(24, 0xEE))); // 3 x 2, all 0xEE
    const std::string small = folder.Write("small.png", SimplePng(2, 1, 2, {1, 2, 3, 4, 5, 6}));
    const std::vector<Bgra> smallPixels = {{3, 2, 1, 255}, {6, 5, 4, 255}};
    const std::vector<Bgra> bigPixels(6, Bgra{0xEE, 0xEE, 0xEE, 0xEE});

    vcl::TBitmap bitmap;
    LoadPngFile(big, bitmap);
    LoadPngFile(small, bitmap);
    EXPECT_EQ(bitmap.GetWidth(), 2);
    EXPECT_EQ(bitmap.GetHeight(), 1);
    EXPECT_EQ(AllPixels(bitmap), smallPixels);

    LoadPngFile(big, bitmap);
    EXPECT_EQ(AllPixels(bitmap), bigPixels);
}

TEST(PngManager, AFileThatCannotBeOpenedRaisesTheFileOpenError) {
    TempFolder folder;
    for (const std::string& path : {folder.Path("missing.png"), folder.Path("")}) {
        SCOPED_TRACE(path);
        vcl::TBitmap bitmap;
        try {
            LoadPngFile(path, bitmap);
            ADD_FAILURE() << "no error";
        } catch (const vcl::EFOpenError& e) {
            EXPECT_EQ(e.Message(), "Cannot open file " + path);
        }
    }
}

TEST(PngManager, AFileThatIsNoValidPngLeavesTheBitmapAsItWas) {
    TempFolder folder;
    Bytes truncated = SimplePng(2, 2, 6, Bytes(16, 7));
    truncated.resize(truncated.size() - 5);
    Bytes badCrc = SimplePng(2, 2, 6, Bytes(16, 7));
    badCrc[30] ^= 1;
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"truncated", truncated},
        {"CRC", badCrc},
        {"too large", Png({Ihdr(100000, 100000, 8, 6), Iend()})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vcl::TBitmap bitmap;
        FillPattern(bitmap);
        const std::vector<Bgra> before = AllPixels(bitmap);
        ChangeCounter counter;
        bitmap.SetOnChange(vcl::TNotifyEvent(&counter, &ChangeCounter::OnChange));
        LoadPngFile(folder.Write("broken.png", c.bytes), bitmap);
        EXPECT_EQ(bitmap.GetWidth(), 2);
        EXPECT_EQ(bitmap.GetHeight(), 2);
        EXPECT_EQ(AllPixels(bitmap), before);
        EXPECT_EQ(counter.changes, 0);
    }
}

TEST(PngManager, ReadPngTakesAnyStream) {
    PngManager& loader = PngManager::GetInstance();
    const Bytes png = SimplePng(2, 1, 6, {1, 2, 3, 255, 4, 5, 6, 0});

    vcl::TBitmap bitmap;
    ChangeCounter counter;
    bitmap.SetOnChange(vcl::TNotifyEvent(&counter, &ChangeCounter::OnChange));
    MemoryStream dribble(png, 3);
    EXPECT_TRUE(loader.ReadPng(dribble, bitmap));
    EXPECT_EQ(AllPixels(bitmap), (std::vector<Bgra>{{3, 2, 1, 255}, {0, 0, 0, 0}}));
    EXPECT_GT(counter.changes, 0);

    FillPattern(bitmap);
    const std::vector<Bgra> before = AllPixels(bitmap);
    Bytes broken = png;
    broken[20] ^= 1;
    MemoryStream corrupt(broken);
    FailingStream failing(false);
    FailingStream throwing(true);
    for (InputStream* stream : std::initializer_list<InputStream*>{&corrupt, &failing, &throwing}) {
        EXPECT_FALSE(loader.ReadPng(*stream, bitmap));
        EXPECT_EQ(AllPixels(bitmap), before);
    }
}

TEST(PngManager, ResourcePicturesLiveBesideTheExecutable) {
    EXPECT_EQ(PngManager::GetResourceDir(), ExecutableFolder() + "resource\\");
    EXPECT_EQ(GetResourceDir(), PngManager::GetResourceDir());
}

TEST(PngManager, TheLibraryAndThePicturesLoadFromAFolderNamedInAnyScript) {
    TempFolder folder;
    // "Vladimir" in Cyrillic and "K.Velta": outside the ANSI code page of a Western system.
    const std::string named = folder.Path("") + "\xD0\x92\xD0\xBB\xD0\xB0\xD0\xB4 K.Velta";
    ASSERT_TRUE(CreateDirectoryW(rtl::Widen(named).c_str(), nullptr));
    const std::string library = named + "\\pngio.dll";
    ASSERT_TRUE(CopyFileW(rtl::Widen(ExecutableFolder() + "pngio.dll").c_str(),
                          rtl::Widen(library).c_str(), TRUE));
    const Bytes png = SimplePng(1, 1, 2, {10, 20, 30});
    const std::string picture = named + "\\picture.png";
    HANDLE file = CreateFileW(rtl::Widen(picture).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, png.data(), static_cast<DWORD>(png.size()), &written, nullptr);
    CloseHandle(file);

    {
        PngManager loader(library);
        EXPECT_EQ(loader.GetLibraryProblem(), "");
        vcl::TBitmap bitmap;
        loader.LoadPngFile(picture, bitmap);
        EXPECT_EQ(AllPixels(bitmap), (std::vector<Bgra>{{30, 20, 10, 255}}));
    }
    DeleteFileW(rtl::Widen(library).c_str());
}

TEST(PngManager, AMissingOrIncompleteLibraryFailsEveryLoadWithAClearError) {
    TempFolder folder;
    const std::string picture = folder.Write("ok.png", SimplePng(1, 1, 2, {1, 2, 3}));
    const std::string nowhere = folder.Path("pngio.dll");
    const std::string notALibrary = folder.Write("text.dll", {'n', 'o', 't', ' ', 'a', ' ', 'D'});
    const std::string incomplete = ExecutableFolder() + "pngio_incomplete.dll";
    char systemFolder[MAX_PATH] = {};
    ASSERT_GT(GetSystemDirectoryA(systemFolder, MAX_PATH), 0u);
    const std::string unrelated = std::string(systemFolder) + "\\version.dll";
    const struct {
        std::string path;
        std::string problem;
    } cases[] = {
        {nowhere, "The PNG library " + nowhere + " cannot be loaded (system error 126)"},
        {notALibrary, "The PNG library " + notALibrary + " cannot be loaded (system error 193)"},
        {incomplete, "The PNG library " + incomplete + " lacks the entry point FreePngData"},
        {unrelated,
         "The PNG library " + unrelated + " lacks the entry points ReadPngEx and FreePngData"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        PngManager loader(c.path);
        EXPECT_EQ(loader.GetLibraryProblem(), c.problem);
        vcl::TBitmap bitmap;
        testpixels::Filled24(bitmap, 1, 1, {9, 9, 9});
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                loader.LoadPngFile(picture, bitmap);
                ADD_FAILURE() << "no error";
            } catch (const vcl::EFOpenError&) {
                ADD_FAILURE() << "the wrong error";
            } catch (const vcl::Exception& e) {
                EXPECT_EQ(e.Message(), c.problem);
            }
        }
        EXPECT_EQ(bitmap.GetPixelFormat(), vcl::pf24bit) << "the bitmap is not touched";
        MemoryStream stream(SimplePng(1, 1, 2, {1, 2, 3}));
        EXPECT_THROW(loader.ReadPng(stream, bitmap), vcl::Exception);
    }
}
