marc_add_fuzzer(marc8_to_utf8_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/marc8_to_utf8_fuzz.cpp)
