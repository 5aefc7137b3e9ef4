#pragma once
// The program's pictures in a test, got the way the program gets them. A Windows test
// program that links kv_test_program_pictures has, for its whole run, the process's PNG
// loader that the program entry would make (pngio.dll beside the test program), so
// LoadPngFile works; ProgramPictures() is the resource folder beside the test through that
// loader, the picture source the program hands down to its forms, views and bars.

#include "gui/widget/PictureSource.h"

namespace testsupport {

gs::PictureSource ProgramPictures();

} // namespace testsupport
