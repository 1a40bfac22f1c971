# Checks that every engine file includes headers only from its own folder
# and from the folders below it, so that the folders stay layers:
#
#   api/      the exported functions and the driver: may include every folder
#   prosody/  breath groups, pitch and units: text/, voice/, data/
#   synth/    the renderer and its wave buffer: voice/, and the unit list
#             (prosody/unit_list.h) that it renders
#   text/     the kana reader and the number readers: data/
#   voice/    the voice image: nothing
#   data/     the constant tables: only the text/ headers that declare the
#             symbol codes and the kana rows its tables are written in
#
# include/velmora2.h (included as "velmora2.h") is open to every folder.
# Run with -DSOURCE_DIR=<the project's source folder>.
cmake_minimum_required(VERSION 3.20)
set(allowed_api "api;prosody;synth;text;voice;data")
set(allowed_prosody "prosody;text;voice;data")
set(allowed_synth "synth;voice;prosody/unit_list.h")
set(allowed_text "text;data")
set(allowed_voice "voice")
set(allowed_data "data;text/symbol_table.h;text/kana_table.h")

set(faults "")
set(checked 0)
foreach(folder api prosody synth text voice data)
  file(GLOB files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    math(EXPR checked "${checked} + 1")
    file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" header "${line}")
      if(NOT header MATCHES "/")
        if(header STREQUAL "velmora2.h")
          continue()
        endif()
        list(APPEND faults "${file}: \"${header}\" without its folder")
        continue()
      endif()
      string(REGEX REPLACE "/.*$" "" from "${header}")
      if(from IN_LIST allowed_${folder} OR header IN_LIST allowed_${folder})
        continue()
      endif()
      list(APPEND faults "${file}: ${header}")
    endforeach()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "no engine files found under ${SOURCE_DIR}")
endif()
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "includes from a folder above or beside the including one:\n  ${text}")
endif()
message(STATUS "${checked} engine files include only from their own folder and the folders below it")
