marc_add_fuzzer(record_rtf_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/record_rtf_fuzz.cpp)
