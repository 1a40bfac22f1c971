# Writes velmora2.pc for the prefix being installed to. Included by the
# install step (cmake/Install.cmake), which sets VELMORA2_PC_TEMPLATE,
# VELMORA2_PC_OUTPUT, VELMORA2_PC_VERSION, and VELMORA2_PC_LIBDIR and
# VELMORA2_PC_INCLUDEDIR (relative to the prefix, or absolute).
set(prefix "${CMAKE_INSTALL_PREFIX}")
foreach(kind LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${VELMORA2_PC_${kind}}")
    set(velmora2_pc_${kind} "${VELMORA2_PC_${kind}}")
  else()
    set(velmora2_pc_${kind} "\${prefix}/${VELMORA2_PC_${kind}}")
  endif()
endforeach()
configure_file(${VELMORA2_PC_TEMPLATE} ${VELMORA2_PC_OUTPUT} @ONLY)
