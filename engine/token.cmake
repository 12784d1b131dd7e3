# Token record, character classes, scripts and entity recognition.
add_library(vettra_engine_token STATIC
  ${CMAKE_CURRENT_LIST_DIR}/char_flags.cpp
  ${CMAKE_CURRENT_LIST_DIR}/entity.cpp
  ${CMAKE_CURRENT_LIST_DIR}/nxl_word.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scripts.cpp)
target_include_directories(vettra_engine_token PUBLIC ${CMAKE_SOURCE_DIR})
# ICU only for the category constants; the lookups go through the platform layer.
target_link_libraries(vettra_engine_token PUBLIC vettra_platform PRIVATE ICU::uc)
