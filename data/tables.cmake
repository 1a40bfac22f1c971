# The symbol and kana tables.
target_sources(velmora2_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/symbol_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kana_table.cpp)
