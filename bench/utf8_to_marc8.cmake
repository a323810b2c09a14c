# UTF-8 records written in MARC-8, measured beside yaz-marcdump's UTF-8 to
# MARC-8 conversion of the same decomposed file.
marc_add_benchmark(utf8_to_marc8_bench utf8_to_marc8_bench.cpp)
add_dependencies(utf8_to_marc8_bench bench_records)
target_compile_definitions(utf8_to_marc8_bench PRIVATE MARC_BENCH_UTF8_RECORDS="${marc_bench_records}")
