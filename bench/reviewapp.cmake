# The review core: loading a large before-and-after file and finishing its review.
if(TARGET reviewapp_core)
  marc_add_benchmark(reviewapp_bench ${CMAKE_CURRENT_LIST_DIR}/reviewapp_bench.cpp)
  target_link_libraries(reviewapp_bench PRIVATE reviewapp_core)
endif()
