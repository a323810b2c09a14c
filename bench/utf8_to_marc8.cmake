# UTF-8 records written in MARC-8, measured beside yaz-marcdump's UTF-8 to
# MARC-8 conversion of the same decomposed file.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
set(utf8_to_marc8_bench_utf8 ${CMAKE_CURRENT_BINARY_DIR}/utf8_to_marc8_bench_utf8.mrc)
add_custom_command(
  OUTPUT ${utf8_to_marc8_bench_utf8}
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/gen_bench_records.py
          ${utf8_to_marc8_bench_utf8} --count 100000
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/gen_bench_records.py
  COMMENT "Generating UTF-8 benchmark records"
  VERBATIM)
add_custom_target(utf8_to_marc8_bench_data DEPENDS ${utf8_to_marc8_bench_utf8})

marc_add_benchmark(utf8_to_marc8_bench utf8_to_marc8_bench.cpp)
add_dependencies(utf8_to_marc8_bench utf8_to_marc8_bench_data)
target_compile_definitions(utf8_to_marc8_bench PRIVATE MARC_BENCH_UTF8_RECORDS="${utf8_to_marc8_bench_utf8}")
