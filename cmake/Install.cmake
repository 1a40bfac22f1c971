# Installation, in the GNU install directories:
#
#   LIBDIR/libvelmora2.so.0.1.0 with its soname and link name, and
#   BINDIR/velmora2.dll with LIBDIR/velmora2.dll.a on Windows;
#   INCLUDEDIR/velmora2.h;
#   LIBDIR/pkgconfig/velmora2.pc (and velmora2-frontend.pc with the front end);
#   LIBDIR/cmake/Velmora2/: find_package(Velmora2) gives Velmora2::velmora2
#   (and Velmora2::velmora2-frontend with the front end);
#   BINDIR/velmora2-say and velmora2-voice (velmora2-kana and velmora2-server
#   install themselves where they are built), with RUNPATH to LIBDIR and
#   manual pages in MANDIR/man1;
#   VELMORA2_INSTALL_VOICEDIR (DATADIR/velmora2/voices): the voices, where the
#   installed velmora2-say finds them by name;
#   DATAROOTDIR/doc/velmora2/: copyright and changelog.gz.
include(CMakePackageConfigHelpers)
find_program(VELMORA2_GZIP gzip REQUIRED)

set(VELMORA2_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/Velmora2")

install(TARGETS velmora2 EXPORT Velmora2Targets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/velmora2.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# The CMake package. The targets file finds its prefix from where it lies,
# so the installed tree can be moved.
install(EXPORT Velmora2Targets NAMESPACE Velmora2:: DESTINATION ${VELMORA2_INSTALL_CMAKEDIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/Velmora2Config.cmake.in
  ${PROJECT_BINARY_DIR}/Velmora2Config.cmake INSTALL_DESTINATION ${VELMORA2_INSTALL_CMAKEDIR})
# The soname changes with the major version, and so may the interface.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/Velmora2ConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/Velmora2Config.cmake ${PROJECT_BINARY_DIR}/Velmora2ConfigVersion.cmake
  DESTINATION ${VELMORA2_INSTALL_CMAKEDIR})

# velmora2.pc (and velmora2-frontend.pc) name the prefix that the
# installation goes to, which `cmake --install --prefix` and packaging
# choose only when they install; so they are written then.
set(velmora2_pc_files velmora2)
# The Windows programs link the front end in; it installs no library there.
if(TARGET velmora2-frontend AND NOT WIN32)
  list(APPEND velmora2_pc_files velmora2-frontend)
endif()
foreach(pc ${velmora2_pc_files})
  install(CODE "
    set(VELMORA2_PC_TEMPLATE \"${PROJECT_SOURCE_DIR}/cmake/${pc}.pc.in\")
    set(VELMORA2_PC_OUTPUT \"${PROJECT_BINARY_DIR}/${pc}.pc\")
    set(VELMORA2_PC_VERSION \"${PROJECT_VERSION}\")
    set(VELMORA2_PC_LIBDIR \"${CMAKE_INSTALL_LIBDIR}\")
    set(VELMORA2_PC_INCLUDEDIR \"${CMAKE_INSTALL_INCLUDEDIR}\")
    include(\"${PROJECT_SOURCE_DIR}/cmake/WritePkgConfig.cmake\")")
  install(FILES ${PROJECT_BINARY_DIR}/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()

if(TARGET velmora2-say)
  install(TARGETS velmora2-say velmora2-voice RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  if(NOT WIN32)
    # The installed programs find the installed libraries wherever the
    # prefix is.
    file(RELATIVE_PATH velmora2_bin_to_lib ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
    foreach(program velmora2-say velmora2-kana velmora2-server)
      if(TARGET ${program})
        set_target_properties(${program} PROPERTIES INSTALL_RPATH "$ORIGIN/${velmora2_bin_to_lib}")
      endif()
    endforeach()

    # Manual pages, compressed as Debian keeps them.
    set(velmora2_man_pages "")
    set(velmora2_pages velmora2-say.1 velmora2-voice.1)
    if(TARGET velmora2-kana)
      list(APPEND velmora2_pages velmora2-kana.1)
    endif()
    if(TARGET velmora2-server)
      list(APPEND velmora2_pages velmora2-server.1)
    endif()
    foreach(page ${velmora2_pages})
      configure_file(${PROJECT_SOURCE_DIR}/docs/man/${page}.in ${PROJECT_BINARY_DIR}/man/${page} @ONLY)
      add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/man/${page}.gz
        COMMAND ${VELMORA2_GZIP} -9 -n -c ${PROJECT_BINARY_DIR}/man/${page} > ${PROJECT_BINARY_DIR}/man/${page}.gz
        DEPENDS ${PROJECT_BINARY_DIR}/man/${page}
        VERBATIM)
      list(APPEND velmora2_man_pages ${PROJECT_BINARY_DIR}/man/${page}.gz)
    endforeach()
    add_custom_target(velmora2_man_pages ALL DEPENDS ${velmora2_man_pages})
    install(FILES ${velmora2_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endif()

file(GLOB velmora2_voice_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/voices/*.voice)
install(FILES ${velmora2_voice_files} DESTINATION ${VELMORA2_INSTALL_VOICEDIR})

# The notices, and the changelog in the form Debian keeps it.
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${PROJECT_BINARY_DIR}/debian/changelog @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/debian/changelog.gz
  COMMAND ${VELMORA2_GZIP} -9 -n -c ${PROJECT_BINARY_DIR}/debian/changelog > ${PROJECT_BINARY_DIR}/debian/changelog.gz
  DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog
  VERBATIM)
add_custom_target(velmora2_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright ${PROJECT_BINARY_DIR}/debian/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/velmora2)
