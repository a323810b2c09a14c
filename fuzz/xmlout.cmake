marc_add_fuzzer(xmlout_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/xmlout_fuzz.cpp)
# libxml2 judges every document the target writes: well-formed, and valid
# against the schema it names, from the copies beside the XML tests.
include(${PROJECT_SOURCE_DIR}/tests/xmlout/xml_schemas.cmake)
marc_validates_xml(xmlout_fuzz)
