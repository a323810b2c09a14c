# The sweep of the text members of the record object and the character
# object: the cost per octet of each on texts of 1 KB to 1 MB of the shapes
# that stress it. It holds its table against the two class declarations,
# read from the source tree.
#
# Included here for the benchmark, and by tests/ (with marc_text_sweep_smoke
# set) for its smoke test, which the unit tests run under the sanitizers:
# every entry once on short texts, untimed, so that a member that no longer
# takes its texts, or a new text member without an entry, shows at once.
set(marc_text_sweep_sources
  ${CMAKE_CURRENT_LIST_DIR}/text_sweep_bench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_sweep_declarations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_sweep_members.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_sweep_shapes.cpp)
if(marc_text_sweep_smoke)
  add_executable(text_sweep_smoke ${marc_text_sweep_sources})
  target_link_libraries(text_sweep_smoke PRIVATE marc project_options project_warnings)
  target_include_directories(text_sweep_smoke PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(text_sweep_smoke PRIVATE MARC_SWEEP_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  add_test(NAME TextSweep.Smoke COMMAND text_sweep_smoke --smoke)
else()
  marc_add_benchmark(text_sweep_bench ${marc_text_sweep_sources})
  target_compile_definitions(text_sweep_bench PRIVATE MARC_SWEEP_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
