# MeCab for the 32-bit Windows build: Debian's source package of mecab,
# fetched with `apt-get source` into the build tree when the build first
# needs it (cmake/mecab-windows/fetch_source.cmake), patched for MinGW-w64
# (cmake/mecab-windows/*.patch) and built with its own autotools as a static
# library with the cross compiler of cmake/i686-w64-mingw32.cmake. Only the
# library is built: the dictionary comes compiled from Debian's
# open-jtalk-mecab-naist-jdic. MeCab maps those files as they lie: 16- and
# 32-bit fields (unsigned int, short, a bit field of one unsigned int) in
# the byte order of the machine that compiled them, and a double array of
# int pairs as long as configure finds int to be; Debian compiles them on
# little-endian machines with a 4-byte int, as 32-bit Windows is, so the
# same files serve Windows (tests/windows/compare_text_with_linux.cmake
# checks that the analyses agree).
#
# Gives the interface library velmora2_mecab (the static library, its
# header, and the build of both as a dependency) and sets MECAB_LIBRARY to
# it and MECAB_INCLUDE_DIR to the header's folder, as find_library and
# find_path do in the Linux build.
include(ExternalProject)

set(velmora2_mecab_prefix ${PROJECT_BINARY_DIR}/mecab)
file(GLOB velmora2_mecab_patches ${CMAKE_CURRENT_LIST_DIR}/mecab-windows/*.patch)
list(SORT velmora2_mecab_patches)
set(velmora2_mecab_patch_command "")
foreach(patch ${velmora2_mecab_patches})
  list(APPEND velmora2_mecab_patch_command COMMAND patch -p1 --forward -i ${patch})
endforeach()
if(velmora2_mecab_patch_command)
  list(REMOVE_AT velmora2_mecab_patch_command 0)
endif()
if(CMAKE_GENERATOR MATCHES "Makefiles")
  set(velmora2_mecab_make "$(MAKE)")
else()
  find_program(VELMORA2_MAKE make REQUIRED)
  set(velmora2_mecab_make ${VELMORA2_MAKE})
endif()

ExternalProject_Add(velmora2_mecab_build
  PREFIX ${velmora2_mecab_prefix}
  SOURCE_DIR ${velmora2_mecab_prefix}/source
  BINARY_DIR ${velmora2_mecab_prefix}/build
  INSTALL_DIR ${velmora2_mecab_prefix}/install
  DOWNLOAD_COMMAND ${CMAKE_COMMAND} -DFOLDER=<SOURCE_DIR> -DWORK=${velmora2_mecab_prefix}/download
                   -P ${CMAKE_CURRENT_LIST_DIR}/mecab-windows/fetch_source.cmake
  PATCH_COMMAND ${velmora2_mecab_patch_command}
  # Without pthread.h MeCab takes Windows' own threads, so that nothing
  # needs libwinpthread; the dictionary is UTF-8, so is the charset MeCab
  # assumes; MECAB_STATIC declares the functions for a static library
  # (0001-static-library-declarations.patch).
  CONFIGURE_COMMAND <SOURCE_DIR>/configure --host=${VELMORA2_MINGW_PREFIX} --prefix=<INSTALL_DIR>
                    --enable-static --disable-shared --with-charset=utf8
                    CC=${CMAKE_C_COMPILER} CXX=${CMAKE_CXX_COMPILER} CXXFLAGS=-O2 CPPFLAGS=-DMECAB_STATIC
                    ac_cv_header_pthread_h=no ac_cv_lib_pthread_pthread_create=no
  BUILD_COMMAND ${velmora2_mecab_make} -C src libmecab.la
  INSTALL_COMMAND ${CMAKE_COMMAND} -E make_directory <INSTALL_DIR>/lib <INSTALL_DIR>/include
          COMMAND ${CMAKE_COMMAND} -E copy <BINARY_DIR>/src/.libs/libmecab.a <INSTALL_DIR>/lib/
          COMMAND ${CMAKE_COMMAND} -E copy <SOURCE_DIR>/src/mecab.h <INSTALL_DIR>/include/
  BUILD_BYPRODUCTS ${velmora2_mecab_prefix}/install/lib/libmecab.a
  # The steps' output goes to log files in mecab/src/velmora2_mecab_build-stamp/,
  # shown when a step fails.
  LOG_DOWNLOAD ON LOG_PATCH ON LOG_CONFIGURE ON LOG_BUILD ON LOG_INSTALL ON LOG_OUTPUT_ON_FAILURE ON)

add_library(velmora2_mecab INTERFACE)
target_link_libraries(velmora2_mecab INTERFACE ${velmora2_mecab_prefix}/install/lib/libmecab.a)
target_include_directories(velmora2_mecab INTERFACE ${velmora2_mecab_prefix}/install/include)
target_compile_definitions(velmora2_mecab INTERFACE MECAB_STATIC)
add_dependencies(velmora2_mecab velmora2_mecab_build)
set(MECAB_LIBRARY velmora2_mecab)
set(MECAB_INCLUDE_DIR ${velmora2_mecab_prefix}/install/include)
