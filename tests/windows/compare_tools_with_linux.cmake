# Runs velmora2-say.exe under Wine and the Linux velmora2-say on the same
# sentence (given as an argument, so that it passes through the wide
# command line and the Windows conversion to Shift-JIS, with number tags, a
# speed and the large voice by a path with Japanese names), and fails unless
# both succeed and write the same file byte for byte; so must
# velmora2-say.exe installed from the cross build into a prefix, taking the
# voice by name, and velmora2-say.exe from standard input to standard
# output. velmora2-voice.exe and the Linux velmora2-voice must print the
# same description of that voice.
#
# Arguments: those of wine_environment.cmake, and -DWINDOWS_SAY=<exe>
# -DWINDOWS_VOICE_TOOL=<exe> -DWINDOWS_BUILD=<the cross build's folder>
# -DLINUX_SAY=<program> -DLINUX_VOICE_TOOL=<program> -DVOICE=<voice image>
# -DOUTPUT=<folder for the results, emptied first>.
include(${CMAKE_CURRENT_LIST_DIR}/wine_environment.cmake)
foreach(argument WINDOWS_SAY WINDOWS_VOICE_TOOL WINDOWS_BUILD LINUX_SAY LINUX_VOICE_TOOL VOICE OUTPUT)
  if(NOT DEFINED ${argument})
    message(FATAL_ERROR "compare_tools_with_linux.cmake: ${argument} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${OUTPUT})
file(MAKE_DIRECTORY ${OUTPUT})

# "The 3rd of April is a fine day."
set(sentence "<NUMK VAL=4 COUNTER=がつ><NUMK VAL=3 COUNTER=にち>わ/い'い/て'んきです。")

function(run label output_variable)
  execute_process(COMMAND ${ARGN}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors TIMEOUT 300)
  message(STATUS "${label}: exit ${result}\n${output}${errors}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${label} failed")
  endif()
  # The Windows programs write text with "\r\n".
  string(REPLACE "\r\n" "\n" output "${output}")
  set(${output_variable} "${output}" PARENT_SCOPE)
endfunction()

# The voice and the file the Windows tools read and write have Japanese
# names ("voice" folder, "output" file), which the system's code page could
# not name.
set(voice_copy "${OUTPUT}/声/voice.voice")
set(windows_output "${OUTPUT}/出力.wav")
file(MAKE_DIRECTORY ${OUTPUT}/声)
file(COPY_FILE ${VOICE} ${voice_copy})
velmora2_windows_path(${voice_copy} windows_voice)
velmora2_windows_path(${windows_output} windows_wav)
run("velmora2-say" ignored ${LINUX_SAY} -q -s 120 -v ${voice_copy} -o ${OUTPUT}/linux.wav "${sentence}")
run("velmora2-say.exe" ignored ${WINE} ${WINDOWS_SAY} -q -s 120 -v ${windows_voice} -o ${windows_wav} "${sentence}")
# The installed tree: velmora2-say.exe beside velmora2.dll finds the large
# voice by name in share/velmora2/voices.
run("cmake --install" ignored ${CMAKE_COMMAND} --install ${WINDOWS_BUILD} --prefix ${OUTPUT}/installed)
velmora2_windows_path(${OUTPUT}/installed.wav installed_wav)
run("installed velmora2-say.exe" ignored
    ${WINE} ${OUTPUT}/installed/bin/velmora2-say.exe -q -s 120 -v large -o ${installed_wav} "${sentence}")
# Standard input to standard output, which Windows would otherwise treat as
# text: a line that ends in "\r\n" in, the image's bytes unchanged out.
file(WRITE ${OUTPUT}/sentence.txt "${sentence}\r\n")
execute_process(COMMAND ${WINE} ${WINDOWS_SAY} -q -s 120 -v ${windows_voice} --stdout
                INPUT_FILE ${OUTPUT}/sentence.txt OUTPUT_FILE ${OUTPUT}/piped.wav
                RESULT_VARIABLE result ERROR_VARIABLE errors TIMEOUT 300)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "velmora2-say.exe --stdout failed: ${result}\n${errors}")
endif()
run("velmora2-voice info" linux_info ${LINUX_VOICE_TOOL} info ${voice_copy})
run("velmora2-voice.exe info" windows_info ${WINE} ${WINDOWS_VOICE_TOOL} info ${windows_voice})
velmora2_wait_for_wine()

file(SIZE ${OUTPUT}/linux.wav linux_size)
if(NOT EXISTS ${windows_output})
  message(FATAL_ERROR "velmora2-say.exe exited with 0 but wrote no file")
endif()
file(SIZE ${windows_output} windows_size)
file(SHA256 ${OUTPUT}/linux.wav linux_hash)
file(SHA256 ${windows_output} windows_hash)
if(linux_size LESS_EQUAL 44)
  message(FATAL_ERROR "velmora2-say wrote ${linux_size} bytes, no speech")
endif()
if(NOT linux_hash STREQUAL windows_hash)
  message(FATAL_ERROR "velmora2-say.exe wrote ${windows_size} bytes, velmora2-say ${linux_size}, not the same (files in ${OUTPUT})")
endif()
file(SHA256 ${OUTPUT}/piped.wav piped_hash)
if(NOT linux_hash STREQUAL piped_hash)
  message(FATAL_ERROR "velmora2-say.exe from standard input to standard output wrote otherwise than velmora2-say (files in ${OUTPUT})")
endif()
file(SHA256 ${OUTPUT}/installed.wav installed_hash)
if(NOT linux_hash STREQUAL installed_hash)
  message(FATAL_ERROR "the installed velmora2-say.exe -v large wrote otherwise than velmora2-say (files in ${OUTPUT})")
endif()
if(NOT linux_info STREQUAL windows_info)
  message(FATAL_ERROR "velmora2-voice info differs:\nLinux:\n${linux_info}\nWindows:\n${windows_info}")
endif()
message(STATUS "velmora2-say.exe and velmora2-say wrote the same ${linux_size} bytes; velmora2-voice info is the same")
