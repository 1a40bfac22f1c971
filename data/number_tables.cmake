# The number-word and counter tables.
target_sources(velmora2_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/digit_tables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/number_word_tables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/counter_tables.cpp)
