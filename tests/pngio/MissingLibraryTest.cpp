// The program's loader when pngio.dll is not beside the executable (this test is built
// into a folder without it).

#include "app/monitor/PngReader.h"
#include "vcl/core/Exceptions.h"
#include "vcl/core/FileNames.h"

#include <gtest/gtest.h>

TEST(PngManagerWithoutLibrary, EveryLoadRaisesAnErrorNamingTheLibrary) {
    const std::string library = vcl::ExtractFilePath(vcl::ExecutablePath()) + "pngio.dll";
    const std::string expected =
        "The PNG library " + library + " cannot be loaded (system error 126)";
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        vcl::TBitmap bitmap;
        try {
            // The library is checked before the file is opened.
            LoadPngFile(GetResourceDir() + "no-such-picture.png", bitmap);
            ADD_FAILURE() << "no error";
        } catch (const vcl::EFOpenError&) {
            ADD_FAILURE() << "the file-open error instead of the library's";
        } catch (const vcl::Exception& e) {
            EXPECT_EQ(e.Message(), expected);
        }
        EXPECT_EQ(bitmap.GetPixelFormat(), vcl::pfDevice) << "the bitmap is not touched";
    }
}
