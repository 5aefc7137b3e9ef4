// KelvixBar when its pictures are missing (this test is built into a folder with pngio.dll
// but without the resource folder).

#include "app/monitor/KelvixBar.h"

#include "controls/ControlTesting.h"
#include "support/ProgramPictures.h"
#include "vcl/core/Exceptions.h"

#include <gtest/gtest.h>

TEST(KelvixBarWithoutPictures, RaisesTheFileErrorAndPutsNothingOnTheOwner) {
    controltest::TestForm form(controltest::Rgb(0, 0, 0));
    const int components = form.GetComponentCount();
    const int controls = form.GetControlCount();
    for (int phasesPerGroup : {2, 4}) {
        try {
            KelvixBar bar(&form, 1, LoadBarPicture(testsupport::ProgramPictures(), phasesPerGroup));
            ADD_FAILURE() << "no error";
        } catch (const vcl::EFOpenError& e) {
            EXPECT_NE(e.Message().find(BarPictureFile(phasesPerGroup)), std::string::npos)
                << e.Message();
        }
    }
    EXPECT_EQ(form.GetComponentCount(), components);
    EXPECT_EQ(form.GetControlCount(), controls);
}
