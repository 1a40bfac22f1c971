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

# Voices: -v default is the built-in voice, -v large the voice folder's
# large.voice, which speaks the same text differently; a path works as well.
set(text "きょ'うわ/い'い/て'んきです。")
foreach(choice none default large path)
  set(args -o ${OUT}/say_${choice}.wav)
  if(choice STREQUAL "path")
    list(APPEND args -v ${VOICES}/large.voice)
  elseif(NOT choice STREQUAL "none")
    list(APPEND args -v ${choice})
  endif()
  execute_process(COMMAND ${SAY} ${args} "${text}" RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "velmora2-say with voice ${choice} failed (${result}): ${out}${err}")
  endif()
  file(SHA256 ${OUT}/say_${choice}.wav hash_${choice})
endforeach()
if(NOT hash_none STREQUAL hash_default OR NOT hash_large STREQUAL hash_path)
  message(FATAL_ERROR "-v default must be the built-in voice and -v large the file voices/large.voice")
endif()
if(hash_large STREQUAL hash_default)
  message(FATAL_ERROR "-v large spoke with the built-in voice")
endif()

# A truncated voice file is refused with the loader's status; a missing
# voice, a directory and a name that is not a plain name are usage errors.
execute_process(COMMAND head -c 300 ${VOICES}/large.voice OUTPUT_FILE ${OUT}/short.voice)
execute_process(COMMAND ${SAY} -v ${OUT}/short.voice -o ${wav} "ア" RESULT_VARIABLE result ERROR_VARIABLE err)
if(NOT result EQUAL 1 OR NOT err MATCHES "status 10[0-9][0-9]: ")
  message(FATAL_ERROR "a truncated voice file: expected a loader status, got (${result}) ${err}")
endif()
foreach(bad nosuchvoice ${OUT} "../voices/large" "large.v1")
  execute_process(COMMAND ${SAY} -v ${bad} -o ${wav} "ア" RESULT_VARIABLE result ERROR_VARIABLE err)
  if(NOT result EQUAL 2 OR NOT err MATCHES "velmora2-say: .")
    message(FATAL_ERROR "-v ${bad}: expected a usage error, got (${result}) ${err}")
  endif()
endforeach()
