marc_add_fuzzer(marc8_to_utf8_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/marc8_to_utf8_fuzz.cpp)
marc_add_fuzzer(utf8_to_marc8_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/utf8_to_marc8_fuzz.cpp)
