# Checks that the shared library's dynamic symbol table defines exactly the
# two public functions. Run with -DLIBRARY=<path> -DNM=<nm>.
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
set(defined "")
foreach(line IN LISTS lines)
  # "address type name"; the linker's version node (type A) is no symbol of ours.
  if(line MATCHES "^[0-9a-fA-F]* +([A-Za-z]) +(.+)$")
    if(NOT CMAKE_MATCH_1 STREQUAL "A")
      list(APPEND defined "${CMAKE_MATCH_2}")
    endif()
  endif()
endforeach()
list(SORT defined)
if(NOT defined STREQUAL "Velmora2_FreeWave;Velmora2_Synthe")
  message(FATAL_ERROR "exported symbols are: ${defined}")
endif()
message(STATUS "exports: ${defined}")
