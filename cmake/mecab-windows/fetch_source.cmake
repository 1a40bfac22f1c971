# Fetches Debian's source package of MeCab with `apt-get source` and leaves
# it, unpacked with Debian's own patches applied, in FOLDER (emptied first).
# apt-get needs a deb-src line among its sources (tools/install-deps.sh
# --windows adds one) and dpkg-source (package dpkg-dev) to unpack.
#
# Arguments: -DFOLDER=<the source folder> -DWORK=<a folder for the download>.
foreach(argument FOLDER WORK)
  if(NOT DEFINED ${argument})
    message(FATAL_ERROR "fetch_source.cmake: ${argument} is not set")
  endif()
endforeach()
find_program(APT_GET apt-get REQUIRED)

file(REMOVE_RECURSE "${FOLDER}" "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND ${APT_GET} source -qq mecab
                WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "apt-get source mecab failed (${result}): ${errors}\n"
                      "It needs a deb-src line in the apt sources and dpkg-dev: tools/install-deps.sh --windows")
endif()
# The patches are written against MeCab 0.996.
file(GLOB unpacked LIST_DIRECTORIES true "${WORK}/mecab-0.996*")
list(FILTER unpacked EXCLUDE REGEX "\\.(dsc|tar\\..*)$")
list(LENGTH unpacked count)
if(NOT count EQUAL 1 OR NOT IS_DIRECTORY "${unpacked}")
  file(GLOB found RELATIVE "${WORK}" "${WORK}/*")
  message(FATAL_ERROR "apt-get source mecab gave no single mecab-0.996 folder: ${found}")
endif()
file(RENAME "${unpacked}" "${FOLDER}")
message(STATUS "MeCab source: Debian's source package, in ${FOLDER}")
