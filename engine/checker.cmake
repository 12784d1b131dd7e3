# The segment checker and the user's addendum files.
add_library(vettra_engine_checker STATIC
  ${CMAKE_CURRENT_LIST_DIR}/addendum_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/checked_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/project_words.cpp
  ${CMAKE_CURRENT_LIST_DIR}/source_likeness.cpp
  ${CMAKE_CURRENT_LIST_DIR}/source_spelling.cpp
  ${CMAKE_CURRENT_LIST_DIR}/metavariables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/speller_spanish.cpp
  ${CMAKE_CURRENT_LIST_DIR}/term_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/word_forms.cpp)
target_include_directories(vettra_engine_checker PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(vettra_engine_checker
  PUBLIC vettra_engine_tokenizer vettra_engine_hunspell vettra_model vettra_platform)
