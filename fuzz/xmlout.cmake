marc_add_fuzzer(xmlout_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/xmlout_fuzz.cpp
                ${PROJECT_SOURCE_DIR}/tests/xmlout/xml_schemas.cpp)
# libxml2 judges every document the target writes: well-formed, and valid
# against the schema it names, from the copies beside the XML tests.
# A pkg-config result cached under the same prefix by an earlier
# configuration would otherwise be taken for the library's path.
unset(LIBXML2_LIBRARIES CACHE)
find_package(LibXml2 REQUIRED)
target_link_libraries(xmlout_fuzz PRIVATE LibXml2::LibXml2)
target_compile_definitions(xmlout_fuzz PRIVATE MARC_XMLOUT_SCHEMAS="${PROJECT_SOURCE_DIR}/tests/xmlout/schemas")
