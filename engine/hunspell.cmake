# The Hunspell binding: loads the wrapper library at run time, so it links no Hunspell itself.
add_library(vettra_engine_hunspell STATIC
  ${CMAKE_CURRENT_LIST_DIR}/hun_spell.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hun_spell_lib.cpp)
target_include_directories(vettra_engine_hunspell PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(vettra_engine_hunspell PUBLIC vettra_platform)
