marc_add_benchmark(charprops_bench ${CMAKE_CURRENT_LIST_DIR}/charprops_bench.cpp)
