# Reading records of up to 2,000 fields under the built-in field order.
marc_add_benchmark(field_order_bench ${CMAKE_CURRENT_LIST_DIR}/field_order_bench.cpp)
