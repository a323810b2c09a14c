marc_add_fuzzer(xmlout_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/xmlout_fuzz.cpp)
# libxml2 judges every document the target writes.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBXML2 REQUIRED IMPORTED_TARGET libxml-2.0)
target_link_libraries(xmlout_fuzz PRIVATE PkgConfig::LIBXML2)
