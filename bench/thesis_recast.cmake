# MarcRecordOut of 100,000 generated records, a tenth with a dissertation
# note, with the recast of the notes on and off in the same run. The recast is
# switched at link time: the call MarcRecordOut makes goes through a wrapper
# in the benchmark, which the library itself never has.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
set(thesis_recast_bench_data ${CMAKE_CURRENT_BINARY_DIR}/thesis_recast_bench.mrc)
add_custom_command(
  OUTPUT ${thesis_recast_bench_data}
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/gen_bench_records.py
          ${thesis_recast_bench_data} --count 100000 --thesis-percent 10
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/gen_bench_records.py
  COMMENT "Generating benchmark records with dissertation notes")
add_custom_target(thesis_recast_bench_data DEPENDS ${thesis_recast_bench_data})

marc_add_benchmark(thesis_recast_bench thesis_recast_bench.cpp)
add_dependencies(thesis_recast_bench thesis_recast_bench_data)
target_compile_definitions(thesis_recast_bench PRIVATE
  MARC_BENCH_RECORDS="${thesis_recast_bench_data}")
target_link_options(thesis_recast_bench PRIVATE
  -Wl,--wrap=_ZN4marc19Utf8MarcRecordClass20RecastAllThesisNotesEv)
