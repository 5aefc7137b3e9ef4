# Build conventions shared by every folder.

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-Wall -Wextra)
  if(KV_WERROR)
    add_compile_options(-Werror)
  endif()
endif()

if(KV_SANITIZE AND NOT WIN32)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(WIN32)
  # Windows 7 is the oldest system the program supports.
  add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
endif()

# kv_layer_headers(<target> <folder>)
# The target's own sources and its users include the headers of one layer's folder (a path
# in the source tree) by the folder's path, less a leading "src/": "vcl/core/Bitmap.h" for
# src/vcl/core, "boardsim/BoardFile.h" for boardsim. Each folder is staged on its own under
# the build folder, so that a target sees only the layers it links: a lower layer that
# includes a higher one's header does not compile.
function(kv_layer_headers TARGET FOLDER)
  string(REGEX REPLACE "^src/" "" name "${FOLDER}")
  string(REPLACE "/" "-" stage "${name}")
  set(stage_root ${CMAKE_BINARY_DIR}/layers/${stage})
  if(NOT EXISTS ${stage_root}/${name})
    get_filename_component(parent ${stage_root}/${name} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${FOLDER} ${stage_root}/${name} SYMBOLIC)
  endif()
  get_target_property(type ${TARGET} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${TARGET} INTERFACE ${stage_root})
  else()
    target_include_directories(${TARGET} PUBLIC ${stage_root})
  endif()
endfunction()

# GoogleTest: Debian's package for the native build, Debian's sources built with the
# cross compiler for Windows.
macro(kv_setup_googletest)
  if(WIN32)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    add_library(kv_gtest INTERFACE)
    target_link_libraries(kv_gtest INTERFACE gtest gmock)
  else()
    find_package(GTest REQUIRED)
    add_library(kv_gtest INTERFACE)
    target_link_libraries(kv_gtest INTERFACE GTest::gtest GTest::gmock)
  endif()
endmacro()

# kv_add_gtest(<name> SOURCES <files...> LIBS <targets...>
#              [OWN_PROCESS <pattern>] [EXPECTED_SKIPS <Suite.Case>...])
# A GoogleTest program run by the suite runner: natively, or under Wine for Windows. A
# program that runs no test fails, and so does every case that reports itself skipped
# unless EXPECTED_SKIPS names it.
# OWN_PROCESS: the cases matching the GoogleTest filter pattern (say "Run.*") change the
# process for good (the message loop ends once per process). The program then runs without
# them, and the runner lists them with --gtest_list_tests and runs each in a process of its
# own, so that a renamed or added case is never forgotten.
function(kv_add_gtest NAME)
  cmake_parse_arguments(T "" "OWN_PROCESS" "SOURCES;LIBS;EXPECTED_SKIPS" ${ARGN})
  add_executable(${NAME} ${T_SOURCES})
  target_link_libraries(${NAME} PRIVATE ${T_LIBS} kv_test_main)
  set(labels gtest)
  if(T_OWN_PROCESS)
    add_test(NAME ${NAME} COMMAND ${NAME} --gtest_filter=-${T_OWN_PROCESS})
    list(APPEND labels "own-process:${T_OWN_PROCESS}")
  else()
    add_test(NAME ${NAME} COMMAND ${NAME})
  endif()
  foreach(skip ${T_EXPECTED_SKIPS})
    list(APPEND labels "expected-skip:${skip}")
  endforeach()
  set_tests_properties(${NAME} PROPERTIES LABELS "${labels}")
endfunction()

# kv_gdi_count_skips(<variable> <Suite.Case>...): sets the variable to the EXPECTED_SKIPS of
# kv_add_gtest for cases that need the count of a process's GDI objects, which Wine does not
# give a 32-bit program (tests/support/GdiCount.h); empty in every other build.
function(kv_gdi_count_skips VARIABLE)
  if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(${VARIABLE} EXPECTED_SKIPS ${ARGN} PARENT_SCOPE)
  else()
    set(${VARIABLE} "" PARENT_SCOPE)
  endif()
endfunction()

# kv_add_script_test(NAME <name> COMMAND <argv...>)
# Any other test program. It passes when it exits 0; it may report its cases one by one
# in a GoogleTest-style XML file at the path that GTEST_OUTPUT ("xml:PATH") names.
# It runs with the project's Python modules on its path (KV_PYTHON_PATH: the Wine rig's
# package kvrig and the suite runner in tools/, the layout file's reader in tools/layout/,
# casereport in tests/support/, kvharness in tests/e2e/) and writes no byte code into the source tree; the command that ctest and
# the suite runner run says so itself (cmake -E env), so it can be run by hand as it stands.
set(KV_PYTHON_PATH
  ${PROJECT_SOURCE_DIR}/tools ${PROJECT_SOURCE_DIR}/tools/layout ${PROJECT_SOURCE_DIR}/tests/support
  ${PROJECT_SOURCE_DIR}/tests/e2e)
function(kv_add_script_test)
  cmake_parse_arguments(T "" "NAME" "COMMAND" ${ARGN})
  string(REPLACE ";" ":" python_path "${KV_PYTHON_PATH}")
  # A program named by its target, as add_test would take it were it first.
  list(GET T_COMMAND 0 program)
  if(TARGET ${program})
    list(REMOVE_AT T_COMMAND 0)
    list(INSERT T_COMMAND 0 $<TARGET_FILE:${program}>)
  endif()
  add_test(NAME ${T_NAME} COMMAND ${CMAKE_COMMAND} -E env PYTHONPATH=${python_path}
    PYTHONDONTWRITEBYTECODE=1 ${T_COMMAND})
  set_tests_properties(${T_NAME} PROPERTIES LABELS script)
endfunction()

# kv_add_version_resource(<target> <description>): a version resource with the project's
# version for a Windows executable or DLL (kvelta.exe has its own in app/res/kvelta.rc).
function(kv_add_version_resource TARGET DESCRIPTION)
  if(NOT WIN32)
    return()
  endif()
  get_target_property(type ${TARGET} TYPE)
  if(type STREQUAL "SHARED_LIBRARY")
    set(KV_FILE_TYPE VFT_DLL)
    set(KV_FILE_NAME ${TARGET}.dll)
  else()
    set(KV_FILE_TYPE VFT_APP)
    set(KV_FILE_NAME ${TARGET}.exe)
  endif()
  set(KV_INTERNAL_NAME ${TARGET})
  set(KV_FILE_DESCRIPTION ${DESCRIPTION})
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${TARGET}_version.rc)
  set(object ${CMAKE_CURRENT_BINARY_DIR}/${TARGET}_version.o)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${script} @ONLY)
  add_custom_command(OUTPUT ${object}
    COMMAND ${CMAKE_RC_COMPILER} -O coff -i ${script} -o ${object}
    DEPENDS ${script} ${PROJECT_SOURCE_DIR}/cmake/version.rc.in
    VERBATIM)
  target_sources(${TARGET} PRIVATE ${object})
endfunction()
