marc_add_fuzzer(hex_display_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/hex_display_fuzz.cpp)
