# The cost per octet of the proposal notation and the code page 1252 text
# from 1 KB to 1 MB.
marc_add_benchmark(textforms_bench ${CMAKE_CURRENT_LIST_DIR}/textforms_bench.cpp)
