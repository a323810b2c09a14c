# Reading MARC-8 records into UTF-8 and writing them back, measured beside
# yaz-marcdump's MARC-8 to UTF-8 conversion of the same file; and the
# whole-string conversion of the character object per character. The MARC-8
# file is the shared generated records as yaz-marcdump writes them in MARC-8.
set(convert_bench_marc8 ${CMAKE_CURRENT_BINARY_DIR}/convert_bench_marc8.mrc)
add_custom_command(
  OUTPUT ${convert_bench_marc8}
  COMMAND sh -c "yaz-marcdump -f UTF-8 -t MARC-8 -l 9=32 -i marc -o marc \"$1\" > \"$2\""
          sh ${marc_bench_records} ${convert_bench_marc8}
  DEPENDS ${marc_bench_records}
  COMMENT "Generating MARC-8 benchmark records with yaz-marcdump"
  VERBATIM)
add_custom_target(convert_bench_data DEPENDS ${convert_bench_marc8})
add_dependencies(convert_bench_data bench_records)

marc_add_benchmark(convert_bench convert_bench.cpp)
add_dependencies(convert_bench convert_bench_data)
target_compile_definitions(convert_bench PRIVATE MARC_BENCH_MARC8_RECORDS="${convert_bench_marc8}")
