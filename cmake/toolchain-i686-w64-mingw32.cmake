# Cross build for 32-bit Windows with Debian's mingw-w64 (posix thread model).
set(KV_TRIPLET i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)

# Doubles are rounded to double precision at every step, as on x86_64, so that the
# blend arithmetic gives the same bytes; long double stays the x87 extended format.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")

# ctest runs the test programs under Wine's 32-bit loader (Debian's wine32), in a 64-bit
# prefix as 64-bit Windows runs them; tools/run_suites.py skips them where the machine
# cannot run 32-bit programs.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine)
