# Reading, walking and writing back a file of generated UTF-8 records,
# measured beside yaz-marcdump copying the same file.
marc_add_benchmark(record_io_bench record_io_bench.cpp)
add_dependencies(record_io_bench bench_records)
target_compile_definitions(record_io_bench PRIVATE MARC_BENCH_RECORDS="${marc_bench_records}")
