# Whole-record plain text of 100,000 generated records, measured beside
# yaz-marcdump listing the same file as lines; and the RTF document per record.
marc_add_benchmark(record_text_bench record_text_bench.cpp)
add_dependencies(record_text_bench bench_records)
target_compile_definitions(record_text_bench PRIVATE MARC_BENCH_RECORDS="${marc_bench_records}")
