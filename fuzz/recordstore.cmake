marc_add_fuzzer(record_in_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/record_in_fuzz.cpp)
marc_add_fuzzer(record_round_trip_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/record_round_trip_fuzz.cpp)
