# The release: how the binaries that scripts/release.sh ships are compiled and linked. The
# top-level CMakeLists includes this file when KV_RELEASE is on (scripts/build.sh release64
# and release32, CMAKE_BUILD_TYPE Release); every compiler and linker setting of a release
# lives here and nowhere else.
#
# The binaries are optimised and built with debug information; the copies that ship carry
# none: it is split off into symbols/ beside them (kv_split_symbols), so that a crash address
# can still be read against it.

if(NOT CMAKE_BUILD_TYPE STREQUAL "Release")
  message(FATAL_ERROR "a release (KV_RELEASE) is configured with CMAKE_BUILD_TYPE=Release")
endif()

# Sections start on a page in the file as they do in memory. Windows maps an image either
# way; Wine maps only page-aligned ones and reads the others (the 2 MiB of window backgrounds
# among them) into private memory at every start. The price is some padding in the file.
set(KV_RELEASE_FILE_ALIGNMENT 4096)

set(KV_RELEASE_COMPILE_FLAGS "-O2 -g -DNDEBUG")
set(KV_RELEASE_EXE_LINK_FLAGS "-Wl,--file-alignment=${KV_RELEASE_FILE_ALIGNMENT}")
set(KV_RELEASE_DLL_LINK_FLAGS "-Wl,--file-alignment=${KV_RELEASE_FILE_ALIGNMENT}")

set(CMAKE_C_FLAGS_RELEASE "${KV_RELEASE_COMPILE_FLAGS}")
set(CMAKE_CXX_FLAGS_RELEASE "${KV_RELEASE_COMPILE_FLAGS}")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "${KV_RELEASE_EXE_LINK_FLAGS}")
set(CMAKE_SHARED_LINKER_FLAGS_RELEASE "${KV_RELEASE_DLL_LINK_FLAGS}")

# kv_split_symbols(<target> <file name> <folder>): <folder>/<file name> becomes a copy of the
# target without debug information and symbol table, with a debug link to
# <folder>/symbols/<file name>.debug, which holds both. The build's own binary keeps them, for
# a debugger.
function(kv_split_symbols TARGET NAME FOLDER)
  set(symbols ${FOLDER}/symbols/${NAME}.debug)
  add_custom_command(OUTPUT ${FOLDER}/${NAME} ${symbols}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${FOLDER}/symbols
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${TARGET}> ${symbols}
    COMMAND ${CMAKE_OBJCOPY} --strip-all --file-alignment ${KV_RELEASE_FILE_ALIGNMENT}
            --add-gnu-debuglink=${symbols}
            $<TARGET_FILE:${TARGET}> ${FOLDER}/${NAME}
    DEPENDS ${TARGET}
    VERBATIM)
endfunction()
