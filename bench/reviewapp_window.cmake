# The desktop program: how soon the window shows the first pair of a large
# before-and-after file, against the core's own load and a warm cat.
if(TARGET tallyglass_window)
  marc_add_benchmark(reviewapp_window_bench ${CMAKE_CURRENT_LIST_DIR}/reviewapp_window_bench.cpp)
  target_link_libraries(reviewapp_window_bench PRIVATE tallyglass_window)
endif()
