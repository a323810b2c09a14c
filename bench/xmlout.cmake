# MARCXML of 100,000 generated records, measured beside yaz-marcdump writing
# MARCXML of the same file.
marc_add_benchmark(xmlout_bench xmlout_bench.cpp)
add_dependencies(xmlout_bench bench_records)
target_compile_definitions(xmlout_bench PRIVATE MARC_BENCH_RECORDS="${marc_bench_records}")
