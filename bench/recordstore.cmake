# Reading, walking and writing back a file of generated UTF-8 records,
# measured beside yaz-marcdump copying the same file.
marc_add_benchmark(record_io_bench record_io_bench.cpp held_octets.cpp)
add_dependencies(record_io_bench bench_records)
target_compile_definitions(record_io_bench PRIVATE MARC_BENCH_RECORDS="${marc_bench_records}")

# Our record_walk program beside yaz-marcdump, both as whole processes on the
# same files, and the memory one large record takes.
add_executable(record_walk record_walk.cpp)
target_link_libraries(record_walk PRIVATE marc project_options project_warnings)
target_include_directories(record_walk PRIVATE ${PROJECT_SOURCE_DIR}/tests)
marc_add_benchmark(record_process_bench record_process_bench.cpp held_octets.cpp)
add_dependencies(record_process_bench bench_records record_walk)
target_compile_definitions(record_process_bench PRIVATE
  MARC_BENCH_RECORDS="${marc_bench_records}"
  MARC_RECORD_WALK="$<TARGET_FILE:record_walk>"
  MARC_BENCH_FIXTURES="${PROJECT_SOURCE_DIR}/tests/recordstore/data")
