marc_add_fuzzer(record_in_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/record_in_fuzz.cpp)
marc_add_fuzzer(record_round_trip_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/record_round_trip_fuzz.cpp)
# The round trip runs under the order set-ups the record store's observables
# are compared under, instruction files included.
target_include_directories(record_round_trip_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(record_round_trip_fuzz PRIVATE
  MARC_FUZZ_ORDER_FOLDER="${PROJECT_SOURCE_DIR}/tests/recordstore/data/order")
# Edits under the same set-ups.
marc_add_fuzzer(record_edit_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/record_edit_fuzz.cpp)
target_include_directories(record_edit_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(record_edit_fuzz PRIVATE
  MARC_FUZZ_ORDER_FOLDER="${PROJECT_SOURCE_DIR}/tests/recordstore/data/order")
# A record reads alike whatever the object read before it, under the same
# set-ups.
marc_add_fuzzer(record_history_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/record_history_fuzz.cpp)
target_include_directories(record_history_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(record_history_fuzz PRIVATE
  MARC_FUZZ_ORDER_FOLDER="${PROJECT_SOURCE_DIR}/tests/recordstore/data/order")
