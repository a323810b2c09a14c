# marc_validates_xml(TARGET): TARGET judges the XML it writes with libxml2
# (tests/xmlout/xml_schemas.h): well-formed, and valid against the schema it
# names, from the copies under tests/xmlout/schemas (the library itself does
# without libxml2).
function(marc_validates_xml target)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/xmlout/xml_schemas.cpp)
  # A pkg-config result cached under the same prefix by an earlier
  # configuration would otherwise be taken for the library's path.
  unset(LIBXML2_LIBRARIES CACHE)
  find_package(LibXml2 REQUIRED)
  target_link_libraries(${target} PRIVATE LibXml2::LibXml2)
  target_compile_definitions(${target} PRIVATE MARC_XMLOUT_SCHEMAS="${PROJECT_SOURCE_DIR}/tests/xmlout/schemas")
endfunction()
