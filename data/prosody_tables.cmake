# The accent pattern table and the palatal folding table of the unit lookup.
target_sources(velmora2_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/accent_pattern_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/palatal_folding_table.cpp)
