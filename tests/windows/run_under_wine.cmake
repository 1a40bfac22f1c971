# Runs one Windows program under Wine and fails unless it exits with 0.
# Arguments: those of wine_environment.cmake and -DPROGRAM=<program.exe>.
include(${CMAKE_CURRENT_LIST_DIR}/wine_environment.cmake)

execute_process(COMMAND ${WINE} ${PROGRAM}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output TIMEOUT 300)
velmora2_wait_for_wine()
message(STATUS "${PROGRAM} exited with ${result}\n${output}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} failed under Wine")
endif()
