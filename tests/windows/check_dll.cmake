# Checks velmora2.dll with objdump: a 32-bit x86 PE DLL that exports
# exactly Velmora2_FreeWave and Velmora2_Synthe under their plain names and
# imports from no DLL but the system's KERNEL32.dll and msvcrt.dll (none of
# the MinGW runtime's libgcc, libstdc++ or libwinpthread DLLs).
# Run with -DDLL=<velmora2.dll> -DOBJDUMP=<i686-w64-mingw32-objdump>.
execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "objdump -p failed on ${DLL}")
endif()

if(NOT dump MATCHES "file format pei-i386")
  message(FATAL_ERROR "${DLL} is not a 32-bit x86 PE image")
endif()
# IMAGE_FILE_DLL is bit 0x2000 of the characteristics.
if(NOT dump MATCHES "\nCharacteristics 0x([0-9a-fA-F]+)")
  message(FATAL_ERROR "objdump shows no characteristics for ${DLL}")
endif()
math(EXPR is_dll "0x${CMAKE_MATCH_1} & 0x2000")
if(is_dll EQUAL 0)
  message(FATAL_ERROR "${DLL} is not marked as a DLL (characteristics 0x${CMAKE_MATCH_1})")
endif()

# The lines of the block of objdump's output that starts with `title`, up
# to the first empty line.
function(dump_block title variable)
  string(FIND "${dump}" "${title}" at)
  if(at LESS 0)
    message(FATAL_ERROR "${DLL} has no ${title}")
  endif()
  string(SUBSTRING "${dump}" ${at} -1 block)
  string(FIND "${block}" "\n\n" end)
  string(SUBSTRING "${block}" 0 ${end} block)
  string(REGEX MATCHALL "\n\t\\[ *[0-9]+\\] [^\n]+" lines "${block}")
  set(${variable} "${lines}" PARENT_SCOPE)
endfunction()

# Every entry of the export address table has a name: as many addresses as
# names, and the names follow "[Ordinal/Name Pointer] Table" as "[   n] name".
dump_block("Export Address Table -- Ordinal Base" address_lines)
dump_block("[Ordinal/Name Pointer] Table" export_lines)
list(LENGTH address_lines address_count)
if(NOT address_count EQUAL 2)
  message(FATAL_ERROR "${DLL} exports ${address_count} addresses")
endif()
set(exports "")
foreach(line IN LISTS export_lines)
  string(REGEX REPLACE "^\n\t\\[ *[0-9]+\\] " "" name "${line}")
  list(APPEND exports "${name}")
endforeach()
list(SORT exports)
if(NOT exports STREQUAL "Velmora2_FreeWave;Velmora2_Synthe")
  message(FATAL_ERROR "${DLL} exports: ${exports}")
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" import_lines "${dump}")
set(imports "")
foreach(line IN LISTS import_lines)
  string(REGEX REPLACE "^DLL Name: " "" name "${line}")
  list(APPEND imports "${name}")
endforeach()
list(SORT imports)
foreach(name IN LISTS imports)
  string(TOLOWER "${name}" lower)
  if(NOT lower STREQUAL "kernel32.dll" AND NOT lower STREQUAL "msvcrt.dll")
    message(FATAL_ERROR "${DLL} imports from ${name} (all imports: ${imports})")
  endif()
endforeach()
message(STATUS "exports: ${exports}; imports: ${imports}")
