marc_add_benchmark(charobject_bench ${CMAKE_CURRENT_SOURCE_DIR}/charobject_bench.cpp)
