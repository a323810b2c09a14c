# Decomposition of a catalogue-like text beside ICU's uconv and of the texts
# of generated records, and the cost of the automatic decomposition when the
# 100,000 generated records are read.

set(decompose_bench_text ${CMAKE_CURRENT_BINARY_DIR}/decompose_bench.txt)
add_custom_command(
  OUTPUT ${decompose_bench_text}
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/gen_catalogue_text.py
          ${decompose_bench_text} --megabytes 16
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/gen_catalogue_text.py
  COMMENT "Generating the catalogue-like text")
add_custom_target(decompose_bench_text DEPENDS ${decompose_bench_text})
marc_add_benchmark(decompose_bench ${CMAKE_CURRENT_LIST_DIR}/decompose_bench.cpp)
add_dependencies(decompose_bench decompose_bench_text bench_records)
target_compile_definitions(decompose_bench PRIVATE MARC_BENCH_CATALOGUE_TEXT="${decompose_bench_text}"
                                                   MARC_BENCH_DECOMPOSE_RECORDS="${marc_bench_records}")

marc_add_benchmark(decompose_records_bench ${CMAKE_CURRENT_LIST_DIR}/decompose_records_bench.cpp)
add_dependencies(decompose_records_bench bench_records)
target_compile_definitions(decompose_records_bench PRIVATE MARC_BENCH_DECOMPOSE_RECORDS="${marc_bench_records}")
