# Runs the case table through the DLL under Wine and through the Linux
# library, and fails unless both hosts succeed and write the same index
# and the same images, byte for byte.
#
# Arguments: those of wine_environment.cmake, and -DWINDOWS_HOST=<exe>
# -DDLL=<velmora2.dll> -DLINUX_HOST=<program> -DVOICE=<voice image>
# -DOUTPUT=<folder for the results, emptied first>.
include(${CMAKE_CURRENT_LIST_DIR}/wine_environment.cmake)
foreach(argument WINDOWS_HOST DLL LINUX_HOST VOICE OUTPUT)
  if(NOT DEFINED ${argument})
    message(FATAL_ERROR "compare_with_linux.cmake: ${argument} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${OUTPUT})
file(MAKE_DIRECTORY ${OUTPUT}/linux ${OUTPUT}/windows)

function(run_host label)
  string(TIMESTAMP started "%s")
  execute_process(COMMAND ${ARGN}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output TIMEOUT 600)
  string(TIMESTAMP finished "%s")
  math(EXPR seconds "${finished} - ${started}")
  message(STATUS "${label} host: exit ${result} after ${seconds} s ${output}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the ${label} host failed")
  endif()
endfunction()

run_host(Linux ${LINUX_HOST} ${VOICE} ${OUTPUT}/linux)
velmora2_windows_path(${DLL} dll)
velmora2_windows_path(${VOICE} voice)
velmora2_windows_path(${OUTPUT}/windows folder)
run_host(Windows ${WINE} ${WINDOWS_HOST} ${dll} ${voice} ${folder})
velmora2_wait_for_wine()

# The index: one line per case, then one per thread.
file(STRINGS ${OUTPUT}/linux/index.txt linux_lines)
file(STRINGS ${OUTPUT}/windows/index.txt windows_lines)
list(LENGTH linux_lines line_count)
list(LENGTH windows_lines windows_line_count)
if(line_count EQUAL 0)
  message(FATAL_ERROR "the Linux host wrote an empty index")
endif()
set(differences "")
foreach(i RANGE 1 ${line_count})
  math(EXPR at "${i} - 1")
  list(GET linux_lines ${at} linux_line)
  set(windows_line "(missing)")
  if(at LESS windows_line_count)
    list(GET windows_lines ${at} windows_line)
  endif()
  if(NOT linux_line STREQUAL windows_line)
    string(APPEND differences "\n  Linux:   ${linux_line}\n  Windows: ${windows_line}")
  endif()
endforeach()
if(NOT windows_line_count EQUAL line_count)
  string(APPEND differences "\n  ${line_count} lines on Linux, ${windows_line_count} on Windows")
endif()

# The images: the same names, the same bytes.
file(GLOB linux_images RELATIVE ${OUTPUT}/linux ${OUTPUT}/linux/*.wav)
file(GLOB windows_images RELATIVE ${OUTPUT}/windows ${OUTPUT}/windows/*.wav)
list(LENGTH linux_images image_count)
if(image_count EQUAL 0)
  message(FATAL_ERROR "the Linux host wrote no image")
endif()
if(NOT linux_images STREQUAL windows_images)
  string(APPEND differences "\n  images on Linux: ${linux_images}\n  images on Windows: ${windows_images}")
endif()
foreach(image IN LISTS linux_images)
  if(EXISTS ${OUTPUT}/windows/${image})
    file(SHA256 ${OUTPUT}/linux/${image} linux_hash)
    file(SHA256 ${OUTPUT}/windows/${image} windows_hash)
    if(NOT linux_hash STREQUAL windows_hash)
      file(SIZE ${OUTPUT}/linux/${image} linux_size)
      file(SIZE ${OUTPUT}/windows/${image} windows_size)
      string(APPEND differences
             "\n  ${image}: ${linux_size} bytes on Linux, ${windows_size} on Windows, not the same")
    endif()
  endif()
endforeach()

if(NOT differences STREQUAL "")
  message(FATAL_ERROR "the DLL under Wine and the Linux library differ (results in ${OUTPUT}):${differences}")
endif()
message(STATUS "${line_count} index lines and ${image_count} images are the same on Windows and on Linux")
