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

marc_add_benchmark(record_io_bench record_io_bench.cpp)
add_dependencies(record_io_bench record_io_bench_data)
target_compile_definitions(record_io_bench PRIVATE
  MARC_BENCH_RECORDS="${record_io_bench_data}")
