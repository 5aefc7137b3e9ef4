# Cross build for 32-bit Windows with Debian's mingw-w64 (posix thread model).
# It is built and linked here but cannot run on these machines.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(KV_TRIPLET i686-w64-mingw32)

set(CMAKE_C_COMPILER ${KV_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KV_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${KV_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KV_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")

# Doubles are rounded to double precision at every step, as on x86_64, so that the
# blend arithmetic gives the same bytes; long double stays the x87 extended format.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
