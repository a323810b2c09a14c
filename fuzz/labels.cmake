marc_add_fuzzer(labels_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/labels_fuzz.cpp)
