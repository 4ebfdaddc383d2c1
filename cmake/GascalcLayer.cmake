# One static library per source folder. Each library's headers are reachable as
# "<folder>/<name>.h" only from the libraries linked to it: its include root is a folder of
# its own in the build tree holding one link to the source folder, so an include that points
# up a layer (a values/ file including a sheets/ header) is not found and fails to build.
#
#   gascalc_layer(NAME SOURCES file... [USES lib...] [PRIVATE_USES lib...])
function(gascalc_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 LAYER "" "" "SOURCES;USES;PRIVATE_USES")
  set(include_root ${CMAKE_BINARY_DIR}/layers/${name})
  file(MAKE_DIRECTORY ${include_root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${include_root}/${name} SYMBOLIC)
  add_library(gascalc_${name} STATIC ${LAYER_SOURCES})
  target_include_directories(gascalc_${name} PUBLIC ${include_root})
  target_link_libraries(gascalc_${name} PUBLIC ${LAYER_USES} PRIVATE ${LAYER_PRIVATE_USES})
endfunction()
