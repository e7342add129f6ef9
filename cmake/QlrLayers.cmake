# The program's folders as layers, in the order of layers.txt: each is a static library
# (qlr_<folder>) that links the one just below it, and so every layer below. A layer's link
# check is a shared library of that layer's whole archive over the layers below it, linked
# with --no-undefined: a call or a value that a layer takes from a layer above it fails the
# build there, as an include that goes up fails scripts/check_layers.py.

file(STRINGS ${CMAKE_SOURCE_DIR}/layers.txt qlr_layer_lines)
set(QLR_LAYERS)
foreach(line IN LISTS qlr_layer_lines)
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(STRIP "${line}" line)
  # The library and the build tools are no layers of the program's link.
  if(line AND NOT line STREQUAL "geodesy" AND NOT line STREQUAL "packaging")
    list(APPEND QLR_LAYERS ${line})
  endif()
endforeach()

set(qlr_link_check_source ${CMAKE_BINARY_DIR}/layer_link_check.cpp)
file(CONFIGURE OUTPUT ${qlr_link_check_source} CONTENT "// A layer's archive, linked whole.\n")

# qlr_add_layer(<folder> <sources>...): the folder's library, over the layer below it.
function(qlr_add_layer name)
  list(FIND QLR_LAYERS ${name} index)
  if(index LESS 0)
    message(FATAL_ERROR "${name} is not a layer of layers.txt")
  endif()
  add_library(qlr_${name} STATIC ${ARGN})
  target_include_directories(qlr_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  if(index GREATER 0)
    math(EXPR below "${index} - 1")
    list(GET QLR_LAYERS ${below} lower)
    target_link_libraries(qlr_${name} PUBLIC qlr_${lower})
  endif()
  # Sanitizer builds leave their run-time's symbols to the program.
  if(NOT QLR_FUZZ)
    add_library(qlr_${name}_link_check SHARED ${qlr_link_check_source})
    target_link_libraries(qlr_${name}_link_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,qlr_${name}>")
    target_link_options(qlr_${name}_link_check PRIVATE -Wl,--no-undefined)
    set_target_properties(qlr_${name}_link_check PROPERTIES
      LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/layer-link-check AUTOMOC OFF)
  endif()
endfunction()
