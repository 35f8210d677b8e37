# The libraries that radida calls. scripts/packages.txt names their Debian packages.

find_package(EXPAT REQUIRED)
find_package(fmt REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(ZLIB REQUIRED)

find_path(INCHI_INCLUDE_DIR inchi_api.h REQUIRED)
find_library(INCHI_LIBRARY inchi REQUIRED)
add_library(InChI::InChI UNKNOWN IMPORTED)
set_target_properties(InChI::InChI PROPERTIES IMPORTED_LOCATION ${INCHI_LIBRARY}
                                              INTERFACE_INCLUDE_DIRECTORIES ${INCHI_INCLUDE_DIR})

if(RADIDA_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
