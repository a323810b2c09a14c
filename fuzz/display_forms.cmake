marc_add_fuzzer(display_forms_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/display_forms_fuzz.cpp)
