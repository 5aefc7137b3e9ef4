#include "vcl/core/Bitmap.h"
#include "vcl/core/Exceptions.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>

using namespace vcl;

namespace {

struct ChangeCounter {
    int changes = 0;
    void OnChange(TObject*) { ++changes; }
};

void PutPixel32(TBitmap& b, int x, int y, std::array<unsigned char, 4> bgra) {
    std::memcpy(b.ScanLine(y) + 4 * x, bgra.data(), 4);
}

std::array<unsigned char, 4> Pixel32(const TBitmap& b, int x, int y) {
    std::array<unsigned char, 4> p;
    std::memcpy(p.data(), b.ScanLine(y) + 4 * x, 4);
    return p;
}

} // namespace

TEST(Bitmap, FreshThirtyTwoBitPixelsAreTransparentBlack) {
    TBitmap b;
    b.SetPixelFormat(pf32bit);
    b.SetSize(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(Pixel32(b, x, y), (std::array<unsigned char, 4>{0, 0, 0, 0}));
}

TEST(Bitmap, ScanLinesAreTopDownAndPaddedLikeDibRows) {
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(3, 2);
    EXPECT_EQ(b.Stride(), 12); // 9 bytes padded to 12
    EXPECT_EQ(b.ScanLine(1) - b.ScanLine(0), 12);
    EXPECT_THROW(b.ScanLine(2), EInvalidGraphic);
    EXPECT_THROW(b.ScanLine(-1), EInvalidGraphic);
}

TEST(Bitmap, FormatConversionKeepsColoursAndGivesAlphaZero) {
    TBitmap b;
    b.SetPixelFormat(pf32bit);
    b.SetSize(2, 1);
    PutPixel32(b, 0, 0, {10, 20, 30, 200});
    PutPixel32(b, 1, 0, {40, 50, 60, 255});

    b.SetPixelFormat(pf24bit);
    const unsigned char* row = b.ScanLine(0);
    EXPECT_EQ((std::array<int, 6>{row[0], row[1], row[2], row[3], row[4], row[5]}),
              (std::array<int, 6>{10, 20, 30, 40, 50, 60}));

    b.SetPixelFormat(pf32bit);
    EXPECT_EQ(Pixel32(b, 0, 0), (std::array<unsigned char, 4>{10, 20, 30, 0}));
    EXPECT_EQ(Pixel32(b, 1, 0), (std::array<unsigned char, 4>{40, 50, 60, 0}));
}

TEST(Bitmap, ResizingKeepsTheOverlapAndClearsTheRest) {
    TBitmap b;
    b.SetPixelFormat(pf32bit);
    b.SetSize(2, 2);
    PutPixel32(b, 1, 1, {1, 2, 3, 4});
    b.SetSize(3, 3);
    EXPECT_EQ(Pixel32(b, 1, 1), (std::array<unsigned char, 4>{1, 2, 3, 4}));
    EXPECT_EQ(Pixel32(b, 2, 2), (std::array<unsigned char, 4>{0, 0, 0, 0}));
    b.SetWidth(1);
    EXPECT_EQ(b.GetWidth(), 1);
    EXPECT_EQ(b.GetHeight(), 3);
}

TEST(Bitmap, UnsupportedFormatsAreRefused) {
    TBitmap b;
    EXPECT_EQ(b.GetPixelFormat(), pfDevice);
    EXPECT_THROW(b.SetPixelFormat(pf8bit), EInvalidGraphic);
    EXPECT_EQ(b.GetPixelFormat(), pfDevice);
}

TEST(Bitmap, OnChangeFiresForRealChangesOnly) {
    TBitmap b;
    ChangeCounter counter;
    b.SetOnChange(TNotifyEvent(&counter, &ChangeCounter::OnChange));
    b.SetSize(4, 4);
    b.SetSize(4, 4);
    b.SetPixelFormat(pf32bit);
    b.SetPixelFormat(pf32bit);
    TBitmap other;
    other.SetSize(1, 1);
    b.Assign(&other);
    EXPECT_EQ(counter.changes, 3);
}

TEST(Bitmap, AutomaticTransparentColourIsTheBottomLeftPixelWithItsFlag) {
    TBitmap b;
    b.SetPixelFormat(pf32bit);
    EXPECT_EQ(b.GetTransparentColor(), clDefault);
    b.SetSize(3, 2);
    PutPixel32(b, 0, 1, {0xFF, 0x00, 0xFF, 0}); // magenta, bottom row
    PutPixel32(b, 0, 0, {1, 1, 1, 0});
    EXPECT_EQ(b.GetTransparentColor(), static_cast<TColor>(0x02FF00FF));
    b.SetTransparentColor(clRed);
    EXPECT_EQ(b.GetTransparentMode(), tmFixed);
    EXPECT_EQ(b.GetTransparentColor(), clRed);
}

TEST(Bitmap, AssignCopiesPixelsFormatAndSize) {
    TBitmap a;
    a.SetPixelFormat(pf32bit);
    a.SetSize(2, 2);
    PutPixel32(a, 1, 0, {9, 8, 7, 6});
    TBitmap b;
    b.Assign(&a);
    EXPECT_EQ(b.GetPixelFormat(), pf32bit);
    EXPECT_EQ(b.GetWidth(), 2);
    EXPECT_EQ(Pixel32(b, 1, 0), (std::array<unsigned char, 4>{9, 8, 7, 6}));
    PutPixel32(a, 1, 0, {0, 0, 0, 0});
    EXPECT_EQ(Pixel32(b, 1, 0), (std::array<unsigned char, 4>{9, 8, 7, 6}));
}

namespace {

// Stands for a device context holding a bitmap's memory.
struct MemoryWatcher final : BitmapMemoryUser {
    int* releases;
    explicit MemoryWatcher(int* count) : releases(count) {}
    void ReleaseBitmapMemory() override { ++*releases; }
};

} // namespace

TEST(Bitmap, AssignOfTheSameSizeAndDepthKeepsTheMemoryAndItsUser) {
    struct Case {
        const char* what;
        int width, height;
        TPixelFormat format;
        bool kept;
    };
    const Case cases[] = {
        {"same size and depth", 2, 2, pf32bit, true},
        {"another width", 3, 2, pf32bit, false},
        {"another height", 2, 1, pf32bit, false},
        {"another depth", 2, 2, pf24bit, false},
    };
    for (const Case& c : cases) {
        TBitmap b;
        b.SetPixelFormat(pf32bit);
        b.SetSize(2, 2);
        int releases = 0;
        b.SetMemoryUser(std::make_unique<MemoryWatcher>(&releases));
        const unsigned char* memory = b.ScanLine(0);
        TBitmap a;
        a.SetPixelFormat(c.format);
        a.SetSize(c.width, c.height);
        std::memset(a.ScanLine(0), 7, 3);
        b.Assign(&a);
        EXPECT_EQ(b.ScanLine(0) == memory, c.kept) << c.what;
        EXPECT_EQ(releases, c.kept ? 0 : 1) << c.what;
        EXPECT_EQ((std::array<int, 3>{b.GetWidth(), b.GetHeight(), b.GetPixelFormat()}),
                  (std::array<int, 3>{c.width, c.height, c.format}))
            << c.what;
        EXPECT_EQ(b.ScanLine(0)[2], 7) << c.what;
    }
}

TEST(Bitmap, AssignFromSomethingElseRaisesTheAssignError) {
    TBitmap b;
    TPersistent other;
    try {
        b.Assign(&other);
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a TPersistent to a TBitmap");
    }
    EXPECT_THROW(b.Assign(nullptr), EConvertError);
}
