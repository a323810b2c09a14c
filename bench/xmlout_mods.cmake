# MODS of the generated records, measured beside xsltproc running LC's
# MARC21slim2MODS3-7.xsl on their MARCXML.
marc_add_benchmark(xmlout_mods_bench xmlout_mods_bench.cpp)
add_dependencies(xmlout_mods_bench bench_records)
target_compile_definitions(xmlout_mods_bench PRIVATE MARC_BENCH_RECORDS="${marc_bench_records}")
