# Special-word list and segment tokenizer.
add_library(vettra_engine_tokenizer STATIC
  ${CMAKE_CURRENT_LIST_DIR}/special_word.cpp
  ${CMAKE_CURRENT_LIST_DIR}/nxl_word_list.cpp)
target_include_directories(vettra_engine_tokenizer PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(vettra_engine_tokenizer PUBLIC vettra_engine_token vettra_platform)
