# The review core: searching a large before-and-after file against reading it once.
if(TARGET reviewapp_core)
  marc_add_benchmark(reviewapp_search_bench ${CMAKE_CURRENT_LIST_DIR}/reviewapp_search_bench.cpp)
  target_link_libraries(reviewapp_search_bench PRIVATE reviewapp_core)
endif()
