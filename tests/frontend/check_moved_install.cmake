# An installed tree finds its dictionary folder from where its library lies:
# installed under one prefix and moved, velmora2-kana still converts with
# the default dictionary, and names the folder in the moved tree.
file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${WORK_DIR}/first"
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "installing into ${WORK_DIR}/first failed")
endif()
file(RENAME "${WORK_DIR}/first" "${WORK_DIR}/moved")
execute_process(COMMAND "${WORK_DIR}/moved/bin/velmora2-kana" "雨です" RESULT_VARIABLE status OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out STREQUAL "あ'めです。\n")
  message(FATAL_ERROR "the moved velmora2-kana: exit ${status}, wrote ${out}${err}")
endif()
execute_process(COMMAND "${WORK_DIR}/moved/bin/velmora2-kana" --help ERROR_VARIABLE help OUTPUT_VARIABLE help_out)
if(NOT "${help}${help_out}" MATCHES "${WORK_DIR}/moved/")
  message(FATAL_ERROR "the moved velmora2-kana does not use the moved dictionary folder:\n${help}${help_out}")
endif()
