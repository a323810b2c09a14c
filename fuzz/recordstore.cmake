marc_add_fuzzer(record_in_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/record_in_fuzz.cpp)
