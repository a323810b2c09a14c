marc_add_fuzzer(nonfiling_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/nonfiling_fuzz.cpp)
