#pragma once
// KV_SKIP_WITHOUT_GDI_COUNT(count): skips a case that needs the number of GDI objects a
// process holds when there is none to be had. Wine answers GetGuiResources with 0 and keeps
// the GDI handle table of a 32-bit process out of its reach, so a 32-bit test program under
// Wine sees -1 (measure::kUnknown). The 32-bit build declares those cases as expected skips;
// anywhere else the runner counts such a skip as a failure.

#include <gtest/gtest.h>

#define KV_SKIP_WITHOUT_GDI_COUNT(count)                                                           \
    do {                                                                                           \
        if ((count) == -1)                                                                         \
            GTEST_SKIP() << "no count of GDI objects (Wine counts none for 32-bit programs)";      \
    } while (false)
