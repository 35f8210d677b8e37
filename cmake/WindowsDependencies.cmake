# The same libraries for Windows. Debian has built only zlib for it, so the others are compiled here,
# from what scripts/fetch_windows_sources.sh has fetched.

set(RADIDA_WINDOWS_SOURCES "" CACHE PATH "Folder with the sources of SQLite, expat and {fmt}")

function(radida_third_party alias folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "SOURCES;INCLUDES")
  list(TRANSFORM arg_SOURCES PREPEND ${folder}/)
  list(TRANSFORM arg_INCLUDES PREPEND ${folder}/)
  string(REGEX REPLACE ".*::" "" name ${alias})
  add_library(${name} STATIC EXCLUDE_FROM_ALL ${arg_SOURCES})
  add_library(${alias} ALIAS ${name})
  target_include_directories(${name} SYSTEM PUBLIC ${arg_INCLUDES})
  target_compile_options(${name} PRIVATE -w)
endfunction()

radida_third_party(SQLite::SQLite3 ${RADIDA_WINDOWS_SOURCES}/sqlite SOURCES sqlite3.c INCLUDES .)
target_compile_definitions(SQLite3 PRIVATE SQLITE_OMIT_LOAD_EXTENSION)

radida_third_party(fmt::fmt ${RADIDA_WINDOWS_SOURCES}/fmt SOURCES src/format.cc INCLUDES include)

radida_third_party(EXPAT::EXPAT ${RADIDA_WINDOWS_SOURCES}/expat/lib
                   SOURCES xmlparse.c xmlrole.c xmltok.c INCLUDES .)
file(CONFIGURE OUTPUT expat/expat_config.h CONTENT "")
target_include_directories(EXPAT PRIVATE ${PROJECT_BINARY_DIR}/expat)
target_compile_definitions(EXPAT PUBLIC XML_STATIC
                           PRIVATE BYTEORDER=1234 XML_CONTEXT_BYTES=1024 XML_DTD=1 XML_GE=1 XML_NS=1)

set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)

# The InChI library is loaded at run time. Its header is copied away from those of this machine.
find_file(INCHI_HEADER inchi_api.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(COPY ${INCHI_HEADER} DESTINATION inchi)
add_library(InChI::InChI INTERFACE IMPORTED)
target_include_directories(InChI::InChI INTERFACE ${PROJECT_BINARY_DIR}/inchi)

# When scripts/fetch_inchi_sources.sh could fetch them, the InChI library is built from its sources
# beside the DLL, with its licence, for the tests and for hosts to ship.
set(RADIDA_INCHI_SOURCES "" CACHE PATH "Folder with the sources of the InChI library, if any")
if(EXISTS ${RADIDA_INCHI_SOURCES}/inchi_dll)
  file(GLOB inchi_sources ${RADIDA_INCHI_SOURCES}/inchi_dll/*.c)
  add_library(inchi SHARED ${inchi_sources} ${RADIDA_INCHI_SOURCES}/libinchi.def)
  # A note of -Waddress gets past -w.
  target_compile_options(inchi PRIVATE -w -Wno-address)
  configure_file(${RADIDA_INCHI_SOURCES}/LICENCE libinchi-LICENCE.txt COPYONLY)
endif()

if(RADIDA_BUILD_TESTS)
  radida_third_party(GTest::gmock /usr/src/googletest
                     SOURCES googletest/src/gtest-all.cc googlemock/src/gmock-all.cc
                     INCLUDES googletest googletest/include googlemock googlemock/include)
  radida_third_party(GTest::gmock_main /usr/src/googletest SOURCES googlemock/src/gmock_main.cc)
  target_compile_options(gmock PRIVATE -O0)
  target_sources(gmock PRIVATE tests/posix_regex/regex.cpp)
  target_include_directories(gmock PUBLIC tests/posix_regex)
  target_compile_definitions(gmock PUBLIC GTEST_HAS_POSIX_RE=1)
  target_link_libraries(gmock_main PUBLIC gmock)
endif()
