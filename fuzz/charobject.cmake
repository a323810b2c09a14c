marc_add_fuzzer(charobject_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/charobject_fuzz.cpp)
