# Cross-compiles for 32-bit Windows with Debian's MinGW-w64 tool chain
# (package g++-mingw-w64-i686):
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/i686-w64-mingw32.cmake \
#         -DVELMORA2_BUILD_TESTS=OFF -DVELMORA2_BUILD_TOOLS=ON
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(VELMORA2_MINGW_PREFIX i686-w64-mingw32)
# The compilers of the POSIX thread model, whose C++ library has std::mutex
# (the text front end takes one), where GCC 12's Win32 model has none. Its
# thread library, winpthread, is linked in statically with the rest, so
# the programs and the DLL still need no MinGW DLL.
set(CMAKE_C_COMPILER ${VELMORA2_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VELMORA2_MINGW_PREFIX}-g++-posix)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -static)
set(CMAKE_RC_COMPILER ${VELMORA2_MINGW_PREFIX}-windres)

# Headers and libraries come from the MinGW-w64 tree only; programs run
# during the build are the build machine's own.
set(CMAKE_FIND_ROOT_PATH /usr/${VELMORA2_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
