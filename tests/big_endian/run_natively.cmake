# The checksum program on this machine: it writes the texts, then speaks
# them with the built-in voice (which must give the pinned images) and the
# voices given.
execute_process(COMMAND ${PROGRAM} texts ${WORK_DIR}/texts.txt RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "writing the texts failed: ${result}")
endif()
execute_process(COMMAND ${PROGRAM} run ${WORK_DIR}/texts.txt ${VOICES}
  RESULT_VARIABLE result OUTPUT_VARIABLE output)
message("${output}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the checksum program failed: ${result}")
endif()
