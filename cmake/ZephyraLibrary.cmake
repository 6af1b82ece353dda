# The libraries of Zephyra and the directions in which they may use each other.
#
# zephyra_library(NAME [AREA FOLDER] SOURCES ... [USES library ...] [EXTERNAL target ...])
#
# makes a static library of the sources in the current folder. Its headers are
# included as "FOLDER/name.h" (AREA src/wml/source gives "wml/source/name.h";
# without AREA as "name.h"), and only by code that links the library: each
# library gets an include root of its own, a folder in the build tree in which
# FOLDER is a link to the library's source folder. So an include of a library
# that is not among a library's USES (directly or through them) fails to
# compile. USES must be among the libraries that docs/architecture.md allows
# the library ("Library `NAME` uses ..."); anything else stops the configure.
# EXTERNAL names libraries from outside the project (Qt, libcurl, ...).

set(ZEPHYRA_ARCHITECTURE_FILE ${PROJECT_SOURCE_DIR}/docs/architecture.md)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZEPHYRA_ARCHITECTURE_FILE})

# The libraries that docs/architecture.md allows `name` to use, in `out`.
function(zephyra_allowed_uses name out)
  file(READ ${ZEPHYRA_ARCHITECTURE_FILE} text)
  string(REPLACE "\n" " " text "${text}")
  string(REGEX MATCH "Library `${name}` uses ([^.]*)\\." sentence "${text}")
  if(NOT sentence)
    message(FATAL_ERROR "docs/architecture.md does not describe library ${name} "
                        "(a sentence \"Library `${name}` uses ...\" is missing)")
  endif()
  string(REGEX MATCHALL "`[a-z_]+`" names "${CMAKE_MATCH_1}")
  string(REPLACE "`" "" names "${names}")
  set(${out} ${names} PARENT_SCOPE)
endfunction()

function(zephyra_library name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "AREA" "SOURCES;USES;EXTERNAL")
  zephyra_allowed_uses(${name} allowed)
  foreach(used IN LISTS ARG_USES)
    if(NOT used IN_LIST allowed)
      message(FATAL_ERROR "${name} may not use ${used}: docs/architecture.md allows only ${allowed}")
    endif()
  endforeach()

  add_library(${name} STATIC ${ARG_SOURCES})
  if(ARG_AREA)
    set(root ${CMAKE_BINARY_DIR}/include/${name})
    get_filename_component(parent ${root}/${ARG_AREA} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${ARG_AREA} SYMBOLIC)
    target_include_directories(${name} PUBLIC ${root})
  else()
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  target_link_libraries(${name} PUBLIC ${ARG_USES} ${ARG_EXTERNAL})
endfunction()
