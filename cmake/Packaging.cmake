# The Debian package: `cpack -G DEB` in a build folder packs what
# `cmake --install` installs (cmake/Install.cmake) under /usr, with the
# shared library's shlibs file and ldconfig trigger and the dependencies
# that dpkg-shlibdeps finds. The changelog and copyright files that Debian
# asks for are installed by cmake/Install.cmake.
set(CPACK_PACKAGE_NAME velmora2)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "compact, thread-safe Japanese speech synthesizer")
set(CPACK_PACKAGE_CONTACT "Velmora2 developers <velmora2@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The parts that this build has.
set(velmora2_package_parts "the shared library libvelmora2 with its header,
pkg-config file and CMake package, the command-line tools velmora2-say and
velmora2-voice, their voices")
if(TARGET velmora2-frontend)
  string(APPEND velmora2_package_parts ", the text front end libvelmora2-frontend,
which reads ordinary Japanese text with MeCab, with its header and the
tool velmora2-kana")
endif()
if(TARGET velmora2-server)
  string(APPEND velmora2_package_parts ", the speech server velmora2-server with
its page")
endif()
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Velmora2 turns one phonetic string (kana with accent and phrase marks and
number tags) into a WAV image in memory (8000 Hz, 16-bit mono), through a
plain C interface of two functions.

This package holds ${velmora2_package_parts}.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The shlibs file and the ldconfig trigger, written here rather than by
# CPack, whose maintainer scripts would call ldconfig themselves.
set(velmora2_shlibs "libvelmora2 ${PROJECT_VERSION_MAJOR} velmora2 (>= ${PROJECT_VERSION})\n")
if(TARGET velmora2-frontend)
  string(APPEND velmora2_shlibs "libvelmora2-frontend ${PROJECT_VERSION_MAJOR} velmora2 (>= ${PROJECT_VERSION})\n")
  # The front end's dictionary folder links to the files of Debian's
  # dictionary package.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "open-jtalk-mecab-naist-jdic")
endif()
# The output module in speech-dispatcher's module folder, which the daemon
# finds there without configuration.
if(TARGET sd_velmora2)
  set(CPACK_DEBIAN_PACKAGE_ENHANCES "speech-dispatcher")
endif()
file(WRITE ${PROJECT_BINARY_DIR}/debian/shlibs "${velmora2_shlibs}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  ${PROJECT_BINARY_DIR}/debian/shlibs ${PROJECT_SOURCE_DIR}/cmake/debian/triggers)
# CPack's Installed-Size counts the dictionary that the front end's folder
# links to, and it adds maintainer scripts that call ldconfig beside the
# trigger; the script writes the package's own size and drops them.
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian/finish_package.cmake)

include(CPack)
