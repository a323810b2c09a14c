marc_add_fuzzer(rtf_reader_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/rtf_reader_fuzz.cpp)
target_link_libraries(rtf_reader_fuzz PRIVATE reviewapp_core)
# The reader lives in the review core; see the coverage note in CMakeLists.txt here.
target_compile_options(reviewapp_core PRIVATE -fsanitize=fuzzer-no-link)
