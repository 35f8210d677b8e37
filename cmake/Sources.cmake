# Which files a target is made of.

# All sources below a folder. Those in a folder named posix or windows are for that system alone.
function(radida_sources variable folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${folder}/*.cpp ${folder}/*.rc)
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "/posix/")
  else()
    list(FILTER sources EXCLUDE REGEX "/windows/")
  endif()
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()
