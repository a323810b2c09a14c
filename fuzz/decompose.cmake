marc_add_fuzzer(decompose_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/decompose_fuzz.cpp)
