# Reading, walking and writing back a file of generated UTF-8 records,
# measured beside yaz-marcdump copying the same file.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
set(record_io_bench_data ${CMAKE_CURRENT_BINARY_DIR}/record_io_bench.mrc)
add_custom_command(
  OUTPUT ${record_io_bench_data}
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/gen_bench_records.py
          ${record_io_bench_data} --count 100000
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/gen_bench_records.py
  COMMENT "Generating benchmark records")
add_custom_target(record_io_bench_data DEPENDS ${record_io_bench_data})

marc_add_benchmark(record_io_bench record_io_bench.cpp held_octets.cpp)
add_dependencies(record_io_bench record_io_bench_data)
target_compile_definitions(record_io_bench PRIVATE
  MARC_BENCH_RECORDS="${record_io_bench_data}")

# Our record_walk program beside yaz-marcdump, both as whole processes on the
# same files, and the memory one large record takes.
add_executable(record_walk record_walk.cpp)
target_link_libraries(record_walk PRIVATE marc project_options project_warnings)
target_include_directories(record_walk PRIVATE ${PROJECT_SOURCE_DIR}/tests)
marc_add_benchmark(record_process_bench record_process_bench.cpp held_octets.cpp)
add_dependencies(record_process_bench record_io_bench_data record_walk)
target_compile_definitions(record_process_bench PRIVATE
  MARC_BENCH_RECORDS="${record_io_bench_data}"
  MARC_RECORD_WALK="$<TARGET_FILE:record_walk>"
  MARC_BENCH_FIXTURES="${PROJECT_SOURCE_DIR}/tests/recordstore/data")
