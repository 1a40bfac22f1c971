# Runs velmora2-voice as a user would: info, unpack, pack, and its refusals.
#   cmake -DTOOL=... -DSOURCE_DIR=... -DWORK_DIR=... -P voice_cli_test.cmake
set(image ${SOURCE_DIR}/voices/default.voice)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

function(expect_run expected_status expected_text)
  execute_process(COMMAND ${TOOL} ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL expected_status)
    message(FATAL_ERROR "velmora2-voice ${ARGN}: exit status ${status}, expected ${expected_status}\n${out}${err}")
  endif()
  string(FIND "${out}${err}" "${expected_text}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "velmora2-voice ${ARGN}: output lacks \"${expected_text}\"\n${out}${err}")
  endif()
endfunction()

expect_run(0 "spectral sets: " info ${image})
# The large voice loads with no fault as well.
expect_run(0 "spectral sets: " info ${SOURCE_DIR}/voices/large.voice)
expect_run(0 "" unpack ${image} ${WORK_DIR}/text)
expect_run(0 "" pack ${WORK_DIR}/text ${WORK_DIR}/again.voice)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${image} ${WORK_DIR}/again.voice RESULT_VARIABLE differ)
if(differ)
  message(FATAL_ERROR "pack(unpack(default.voice)) differs from default.voice")
endif()

file(WRITE ${WORK_DIR}/not_a_voice.voice "not a voice image")
expect_run(1 "does not load: status 1001" info ${WORK_DIR}/not_a_voice.voice)
expect_run(1 "does not load, so it is not unpacked" unpack ${WORK_DIR}/not_a_voice.voice ${WORK_DIR}/nothing)
if(EXISTS ${WORK_DIR}/nothing)
  message(FATAL_ERROR "unpack of an image that does not load wrote ${WORK_DIR}/nothing")
endif()
expect_run(1 "cannot read" pack ${WORK_DIR}/missing ${WORK_DIR}/missing.voice)
expect_run(2 "cannot read" info ${WORK_DIR}/missing.voice)
# A directory is not read as an image (reading one used to abort the tool).
expect_run(2 "cannot read" info ${WORK_DIR})
expect_run(2 "usage:" frobnicate)
file(REMOVE_RECURSE ${WORK_DIR})
