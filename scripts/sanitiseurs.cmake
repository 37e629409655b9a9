# SPDX-License-Identifier: GPL-3.0-or-later
# Initial cache of the checking build (cmake -C scripts/sanitiseurs.cmake -B build-sanitiseurs):
# clang with AddressSanitizer and UndefinedBehaviorSanitizer on every file, a finding ending the
# program, any warning an error, and the libFuzzer targets with the core instrumented for them.
set(CMAKE_C_COMPILER clang CACHE STRING "")
set(CMAKE_CXX_COMPILER clang++ CACHE STRING "")
# Optimised a little: the tests run close to their usual speed and the reports keep their lines.
set(CMAKE_BUILD_TYPE Debug CACHE STRING "")
set(CMAKE_CXX_FLAGS_DEBUG "-g -O1" CACHE STRING "")
set(CMAKE_CXX_FLAGS
    "-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
    CACHE STRING "")
set(CMAKE_EXE_LINKER_FLAGS "-fsanitize=address,undefined" CACHE STRING "")
set(CMAKE_COMPILE_WARNING_AS_ERROR ON CACHE BOOL "")
set(PROBELOG_TESTS ON CACHE BOOL "")
set(PROBELOG_BENCH OFF CACHE BOOL "")
set(PROBELOG_FUZZ ON CACHE BOOL "")
