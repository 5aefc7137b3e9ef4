# Cross build for 32-bit Windows with Debian's mingw-w64 (posix thread model).
# It is built and linked here but cannot run on these machines.
set(KV_TRIPLET i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)

# Doubles are rounded to double precision at every step, as on x86_64, so that the
# blend arithmetic gives the same bytes; long double stays the x87 extended format.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
