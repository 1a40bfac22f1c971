# Makes the private Wine prefix, or brings an existing one up to date, and
# fails when Wine cannot run 32-bit Windows programs at all. See
# wine_environment.cmake for the arguments.
include(${CMAKE_CURRENT_LIST_DIR}/wine_environment.cmake)

string(TIMESTAMP started "%s")
execute_process(COMMAND ${WINEBOOT} -i
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output TIMEOUT 600)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "wineboot -i failed (${result}); Wine cannot run here:\n${output}")
endif()
velmora2_wait_for_wine()
if(NOT EXISTS ${WINE_PREFIX}/system.reg OR NOT IS_DIRECTORY ${WINE_PREFIX}/dosdevices/z:)
  message(FATAL_ERROR "wineboot left no usable prefix in ${WINE_PREFIX}:\n${output}")
endif()
string(TIMESTAMP finished "%s")
math(EXPR seconds "${finished} - ${started}")
message(STATUS "Wine prefix ${WINE_PREFIX} ready after ${seconds} s")
