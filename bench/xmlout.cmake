# MARCXML of 100,000 generated records, measured beside yaz-marcdump writing
# MARCXML of the same file.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
set(xmlout_bench_data ${CMAKE_CURRENT_BINARY_DIR}/xmlout_bench.mrc)
add_custom_command(
  OUTPUT ${xmlout_bench_data}
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/gen_bench_records.py
          ${xmlout_bench_data} --count 100000
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/gen_bench_records.py
  COMMENT "Generating 100,000 benchmark records")
add_custom_target(xmlout_bench_data DEPENDS ${xmlout_bench_data})

marc_add_benchmark(xmlout_bench xmlout_bench.cpp)
add_dependencies(xmlout_bench xmlout_bench_data)
target_compile_definitions(xmlout_bench PRIVATE MARC_BENCH_RECORDS="${xmlout_bench_data}")
