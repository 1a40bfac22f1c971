# Runs velmora2-say.exe -t under Wine and the Linux velmora2-say -t on every
# sentence of SENTENCES (the lines that are neither empty nor "#"
# headings), one WAV file a sentence with --batch, and fails unless both
# write the same files byte for byte. Then the same for velmora2-say.exe
# installed from the cross build into a prefix, which finds the dictionary
# folder installed beside it, on one sentence given as an argument (so that
# it passes through the wide command line).
#
# Arguments: those of wine_environment.cmake, and -DWINDOWS_SAY=<exe>
# -DWINDOWS_BUILD=<the cross build's folder> -DLINUX_SAY=<program>
# -DSENTENCES=<UTF-8 text, one sentence a line>
# -DOUTPUT=<folder for the results, emptied first>.
include(${CMAKE_CURRENT_LIST_DIR}/wine_environment.cmake)
foreach(argument WINDOWS_SAY WINDOWS_BUILD LINUX_SAY SENTENCES OUTPUT)
  if(NOT DEFINED ${argument})
    message(FATAL_ERROR "compare_text_with_linux.cmake: ${argument} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${OUTPUT})
file(MAKE_DIRECTORY ${OUTPUT}/linux ${OUTPUT}/windows)

file(STRINGS ${SENTENCES} lines ENCODING UTF-8)
list(FILTER lines EXCLUDE REGEX "^(#|$)")
list(LENGTH lines count)
if(count EQUAL 0)
  message(FATAL_ERROR "no sentences in ${SENTENCES}")
endif()
list(JOIN lines "\n" text)
file(WRITE ${OUTPUT}/sentences.txt "${text}\n")

function(run label)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors TIMEOUT 600)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${label}: exit ${result}\n${output}${errors}")
  endif()
endfunction()

velmora2_windows_path(${OUTPUT}/sentences.txt windows_sentences)
velmora2_windows_path(${OUTPUT}/windows/%04d.wav windows_pattern)
run("velmora2-say -t --batch" ${LINUX_SAY} -q -t --batch -f ${OUTPUT}/sentences.txt -o ${OUTPUT}/linux/%04d.wav)
run("velmora2-say.exe -t --batch" ${WINE} ${WINDOWS_SAY} -q -t --batch -f ${windows_sentences} -o ${windows_pattern})

# The installed tree: bin/ holds the programs and the dictionary folder.
run("cmake --install" ${CMAKE_COMMAND} --install ${WINDOWS_BUILD} --prefix ${OUTPUT}/installed)
if(NOT EXISTS ${OUTPUT}/installed/bin/naist-jdic/sys.dic OR NOT EXISTS ${OUTPUT}/installed/bin/naist-jdic/dicrc)
  message(FATAL_ERROR "the installed tree has no dictionary folder beside the programs (${OUTPUT}/installed/bin)")
endif()
list(GET lines 1 sentence)
velmora2_windows_path(${OUTPUT}/installed.wav installed_wav)
run("installed velmora2-say.exe -t" ${WINE} ${OUTPUT}/installed/bin/velmora2-say.exe -q -t -o ${installed_wav} "${sentence}")
velmora2_wait_for_wine()

set(differing "")
foreach(index RANGE 1 ${count})
  string(LENGTH "000${index}" length)
  math(EXPR start "${length} - 4")
  string(SUBSTRING "000${index}" ${start} 4 name)
  foreach(side linux windows)
    if(NOT EXISTS ${OUTPUT}/${side}/${name}.wav)
      message(FATAL_ERROR "no ${side}/${name}.wav in ${OUTPUT}")
    endif()
  endforeach()
  file(SHA256 ${OUTPUT}/linux/${name}.wav linux_hash)
  file(SHA256 ${OUTPUT}/windows/${name}.wav windows_hash)
  file(SIZE ${OUTPUT}/linux/${name}.wav linux_size)
  if(linux_size LESS_EQUAL 44)
    message(FATAL_ERROR "velmora2-say -t wrote ${linux_size} bytes for line ${index}, no speech")
  endif()
  if(NOT linux_hash STREQUAL windows_hash)
    math(EXPR line "${index} - 1")
    list(GET lines ${line} differing_sentence)
    string(APPEND differing "  ${name}: ${differing_sentence}\n")
  endif()
endforeach()
if(differing)
  message(FATAL_ERROR "velmora2-say.exe -t and velmora2-say -t wrote different files (in ${OUTPUT}) for:\n${differing}")
endif()

file(SHA256 ${OUTPUT}/linux/0002.wav linux_hash)
file(SHA256 ${OUTPUT}/installed.wav installed_hash)
if(NOT linux_hash STREQUAL installed_hash)
  message(FATAL_ERROR "the installed velmora2-say.exe -t wrote otherwise than velmora2-say -t for \"${sentence}\" (${OUTPUT})")
endif()
message(STATUS "velmora2-say.exe -t and velmora2-say -t wrote the same files for all ${count} sentences")
