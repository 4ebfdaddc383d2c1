# Cross-building for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64). The posix
# thread model is used: its libstdc++ has std::thread and std::mutex, which the win32 model of
# g++ 12 lacks. Without the window, programs are linked statically, so that gascalc.exe and the
# test programs run without any MinGW DLL beside them:
#
#   cmake -S . -B build-mingw -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#     -DGASCALC_BUILD_GUI=OFF
#
# With the window they link the C++ runtime's DLLs, as the Qt DLLs do: one runtime in the
# process (scripts/test-windows-window.sh, against Qt from scripts/build-qt-windows.sh).
#
# GASCALC_MINGW_PREFIX may name folders of libraries built for Windows (GoogleTest, Qt);
# find_package looks there and in the MinGW sysroot only. Tests are run with wine64.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triplet}-windres)

set(GASCALC_MINGW_PREFIX "" CACHE PATH "Folders of libraries built for Windows")
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triplet} ${GASCALC_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(DEFINED GASCALC_BUILD_GUI AND NOT GASCALC_BUILD_GUI)
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
endif()

# Test programs (gtest_discover_tests, ctest) run under Wine.
find_program(GASCALC_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(GASCALC_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${GASCALC_WINE})
endif()
