#include "vcl/core/Picture.h"
#include "vcl/core/Exceptions.h"
#include "vcl/core/Font.h"

#include <gtest/gtest.h>

using namespace vcl;

namespace {

struct ChangeCounter {
    int changes = 0;
    TObject* sender = nullptr;
    void OnChange(TObject* s) {
        ++changes;
        sender = s;
    }
};

void Fill32(TBitmap& b, int width, int height, unsigned char value) {
    b.SetPixelFormat(pf32bit);
    b.SetSize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < 4 * width; ++x)
            b.ScanLine(y)[x] = value;
}

} // namespace

TEST(Picture, StartsEmptyAndMakesItsBitmapOnFirstUse) {
    TPicture picture;
    EXPECT_EQ(picture.GetWidth(), 0);
    EXPECT_EQ(picture.GetHeight(), 0);
    EXPECT_TRUE(picture.Empty());
    TBitmap* bitmap = picture.GetBitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(picture.GetBitmap(), bitmap);
}

TEST(Picture, AChangeMadeDirectlyOnTheBitmapFiresThePicturesEvent) {
    TPicture picture;
    ChangeCounter counter;
    picture.SetOnChange(TNotifyEvent(&counter, &ChangeCounter::OnChange));
    picture.GetBitmap()->SetSize(50, 30);
    EXPECT_EQ(counter.changes, 1);
    EXPECT_EQ(counter.sender, &picture);
    EXPECT_EQ(picture.GetWidth(), 50);
    EXPECT_EQ(picture.GetHeight(), 30);
    picture.GetBitmap()->SetTransparentMode(tmFixed);
    EXPECT_EQ(counter.changes, 2);
}

TEST(Picture, AssignCopiesPixelsIntoTheSameBitmapObject) {
    TPicture source;
    Fill32(*source.GetBitmap(), 3, 2, 77);

    TPicture target;
    TBitmap* borrowed = target.GetBitmap(); // someone keeps this pointer
    ChangeCounter counter;
    target.SetOnChange(TNotifyEvent(&counter, &ChangeCounter::OnChange));
    target.Assign(&source);
    EXPECT_EQ(counter.changes, 1);
    EXPECT_EQ(target.GetBitmap(), borrowed);
    EXPECT_EQ(borrowed->GetWidth(), 3);
    EXPECT_EQ(borrowed->GetPixelFormat(), pf32bit);
    EXPECT_EQ(borrowed->ScanLine(1)[11], 77);
    // A copy, not a share.
    source.GetBitmap()->ScanLine(0)[0] = 1;
    EXPECT_EQ(borrowed->ScanLine(0)[0], 77);
}

TEST(Picture, TakesABitmapAndGivesItsPictureToOne) {
    TBitmap bitmap;
    Fill32(bitmap, 2, 2, 9);
    TPicture picture;
    picture.Assign(&bitmap);
    EXPECT_EQ(picture.GetWidth(), 2);

    TBitmap out;
    out.Assign(&picture);
    EXPECT_EQ(out.GetWidth(), 2);
    EXPECT_EQ(out.ScanLine(1)[7], 9);

    picture.SetBitmap(nullptr);
    EXPECT_TRUE(picture.Empty());
    out.Assign(&picture);
    EXPECT_TRUE(out.Empty());
}

TEST(Picture, AssignNothingEmptiesThePictureAndOtherKindsAreRefused) {
    TPicture picture;
    Fill32(*picture.GetBitmap(), 4, 4, 1);
    ChangeCounter counter;
    picture.SetOnChange(TNotifyEvent(&counter, &ChangeCounter::OnChange));
    picture.Assign(nullptr);
    EXPECT_TRUE(picture.Empty());
    EXPECT_EQ(counter.changes, 1);

    TFont font;
    EXPECT_THROW(picture.Assign(&font), EConvertError);
    TPicture self;
    self.Assign(&self);
    EXPECT_TRUE(self.Empty());
}
