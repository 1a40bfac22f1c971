# Included by the scripts that run Wine. They are run with -DWINE=<wine>
# -DWINEBOOT=<wineboot> -DWINESERVER=<wineserver> -DWINE_PREFIX=<folder>.
#
# Wine runs headless here, in a private 32-bit prefix inside the build
# tree, with its own messages off, and without the Mono and Gecko
# installers that a new prefix would otherwise offer to start.
foreach(argument WINE WINEBOOT WINESERVER WINE_PREFIX)
  if(NOT DEFINED ${argument})
    message(FATAL_ERROR "${CMAKE_SCRIPT_MODE_FILE}: ${argument} is not set")
  endif()
endforeach()

set(ENV{WINEPREFIX} "${WINE_PREFIX}")
set(ENV{WINEARCH} win32)
set(ENV{WINEDEBUG} -all)
set(ENV{WINEDLLOVERRIDES} "mscoree,mshtml=")
# Wine turns the Unix arguments and file names into the Windows program's
# UTF-16 by the locale's character set: in a bare environment (no LANG,
# as under a service manager) that is ASCII, and the Japanese arguments and
# names would arrive mangled.
set(ENV{LC_ALL} C.UTF-8)
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})

# The Windows form of a path: the prefix maps the drive Z: to "/".
function(velmora2_windows_path path variable)
  set(${variable} "Z:${path}" PARENT_SCOPE)
endfunction()

# Waits until the prefix's Wine server and the processes it serves have
# ended, so that nothing of this run outlives it.
function(velmora2_wait_for_wine)
  execute_process(COMMAND ${WINESERVER} -w TIMEOUT 120 RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "wineserver -w failed: ${result}")
  endif()
endfunction()
