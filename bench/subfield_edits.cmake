# The cost of one call of each member that edits subfields, on fields of 10
# to 10,000 subfields, and the walk of a subfield to the front of its field.
marc_add_benchmark(subfield_edits_bench ${CMAKE_CURRENT_LIST_DIR}/subfield_edits_bench.cpp)
