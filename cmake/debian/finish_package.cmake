# Run by CPack after it has made the Debian package (CPACK_POST_BUILD_SCRIPTS),
# to correct two things CPack writes into its control archive.
#
# The maintainer scripts: for a shared library CPack adds a postinst and a
# postrm that only call ldconfig, which the package's ldconfig trigger
# (cmake/debian/triggers) does; they are dropped.
#
# Installed-Size:
# CPack adds up the sizes of the files a symbolic link points to, so the
# links of share/velmora2/naist-jdic to the dictionary's files, which belong
# to the dictionary's own package, would count as ours (some 100 MiB). This
# counts as dpkg-gencontrol does (deb-substvars(5)): each regular file and
# symbolic link by its own size rounded up to whole KiB, 1 KiB for every
# other object (directories).
find_program(VELMORA2_DPKG_DEB dpkg-deb REQUIRED)

foreach(package ${CPACK_PACKAGE_FILES})
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  set(tree "${package}.tree")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND ${VELMORA2_DPKG_DEB} --raw-extract "${package}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)

  file(GLOB_RECURSE paths LIST_DIRECTORIES true "${tree}/*")
  set(kib 0)
  foreach(path ${paths})
    file(RELATIVE_PATH relative "${tree}" "${path}")
    if(relative STREQUAL "DEBIAN" OR relative MATCHES "^DEBIAN/")
      continue()
    endif()
    if(IS_SYMLINK "${path}")
      file(READ_SYMLINK "${path}" target)
      string(LENGTH "${target}" bytes)
    elseif(IS_DIRECTORY "${path}")
      set(bytes 1)
    else()
      file(SIZE "${path}" bytes)
    endif()
    math(EXPR kib "${kib} + (${bytes} + 1023) / 1024")
  endforeach()

  foreach(script postinst postrm)
    if(EXISTS "${tree}/DEBIAN/${script}")
      file(READ "${tree}/DEBIAN/${script}" text)
      if(text MATCHES "^#!/bin/sh\n+set -e\n+if \\[ \"\\$1\" = \"(configure|remove)\" \\]; then\n\tldconfig\nfi\n*$")
        file(REMOVE "${tree}/DEBIAN/${script}")
      endif()
    endif()
  endforeach()

  file(READ "${tree}/DEBIAN/control" control)
  string(REGEX REPLACE "\nInstalled-Size: [0-9]*\n" "\nInstalled-Size: ${kib}\n" control "${control}")
  file(WRITE "${tree}/DEBIAN/control" "${control}")
  execute_process(COMMAND ${VELMORA2_DPKG_DEB} --root-owner-group --build "${tree}" "${package}"
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${tree}")
endforeach()
