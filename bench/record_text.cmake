# Whole-record plain text of 100,000 generated records, measured beside
# yaz-marcdump listing the same file as lines; and the RTF document per record.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
set(record_text_bench_data ${CMAKE_CURRENT_BINARY_DIR}/record_text_bench.mrc)
add_custom_command(
  OUTPUT ${record_text_bench_data}
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/gen_bench_records.py
          ${record_text_bench_data} --count 100000
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/gen_bench_records.py
  COMMENT "Generating 100,000 benchmark records")
add_custom_target(record_text_bench_data DEPENDS ${record_text_bench_data})

marc_add_benchmark(record_text_bench record_text_bench.cpp)
add_dependencies(record_text_bench record_text_bench_data)
target_compile_definitions(record_text_bench PRIVATE MARC_BENCH_RECORDS="${record_text_bench_data}")
