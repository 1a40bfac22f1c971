# velmora2-say end to end: a text in UTF-8 becomes a WAV file, and a failure
# prints its status code and meaning. Run with -DSAY=<velmora2-say> -DOUT=<dir>.
set(wav "${OUT}/say_test.wav")
file(REMOVE "${wav}")
# "a, full stop, i" in katakana: the speech of two breath groups, a pause of
# 2000 samples between them at speed 200, and the final 256 samples.
execute_process(COMMAND ${SAY} -s 200 -o ${wav} "ア。イ" RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "velmora2-say failed (${result}): ${out}${err}")
endif()
file(SIZE "${wav}" size)
file(READ "${wav}" head LIMIT 4 HEX)
if(NOT head STREQUAL "52494646")
  message(FATAL_ERROR "not a RIFF file: ${wav}")
endif()
math(EXPR least "44 + 2 * (2000 + 256)")
math(EXPR odd "${size} % 2")
if(size LESS_EQUAL least OR odd)
  message(FATAL_ERROR "expected an even size above ${least} bytes, got ${size}")
endif()

# ヴ has no reading: status 105 and its meaning, exit status 1.
execute_process(COMMAND ${SAY} -o ${wav} "ヴ" RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 1 OR NOT err MATCHES "status 105: .*kana")
  message(FATAL_ERROR "expected status 105 with its meaning, got (${result}) ${out}${err}")
endif()
