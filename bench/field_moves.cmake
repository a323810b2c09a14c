# The edits that place a field (a change in its slot, a move after many
# moves, an addition, an insertion) and a read, per call.
marc_add_benchmark(field_moves_bench ${CMAKE_CURRENT_LIST_DIR}/field_moves_bench.cpp)
