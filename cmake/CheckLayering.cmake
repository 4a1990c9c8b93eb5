# Fails when a source of the game's areas includes what its layer may not:
# game code is written against the engine layer and the standard library only,
# never the loader, the store, the front ends, SDL, SQLite or JSON.
#   cmake -DFE_SOURCE_ROOT=DIR -P cmake/CheckLayering.cmake
# checks DIR/src/<area>/** against the rows of cmake/Layers.cmake: quoted
# includes may name only the folders of the area's row, angle includes only
# standard library headers (a plain name such as <vector>: no folder, no
# extension).
include("${CMAKE_CURRENT_LIST_DIR}/Layers.cmake")

if(NOT FE_SOURCE_ROOT)
  message(FATAL_ERROR "usage: cmake -DFE_SOURCE_ROOT=DIR -P CheckLayering.cmake")
endif()
get_filename_component(FE_SOURCE_ROOT "${FE_SOURCE_ROOT}" ABSOLUTE)

set(violations "")
foreach(row IN LISTS FE_LAYERS)
  fe_layer("${row}" area allowed)
  file(GLOB_RECURSE sources RELATIVE "${FE_SOURCE_ROOT}"
    "${FE_SOURCE_ROOT}/src/${area}/*.h" "${FE_SOURCE_ROOT}/src/${area}/*.cpp")
  list(SORT sources)
  foreach(source IN LISTS sources)
    file(STRINGS "${FE_SOURCE_ROOT}/${source}" lines)
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]*)[>\"]")
        continue()
      endif()
      set(bracket "${CMAKE_MATCH_1}")
      set(header "${CMAKE_MATCH_2}")
      set(ok FALSE)
      set(shown "\"${header}\"")
      if(bracket STREQUAL "<")
        set(shown "<${header}>")
        if(header MATCHES "^[a-z_]+$")
          set(ok TRUE)
        endif()
      elseif(header MATCHES "^([a-z]+)/")
        list(FIND allowed "${CMAKE_MATCH_1}" found)
        if(NOT found EQUAL -1)
          set(ok TRUE)
        endif()
      endif()
      if(NOT ok)
        string(APPEND violations "\n  ${source}:${number}: ${area} code includes ${shown}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "a game source includes what its layer may not (game, title and services "
    "include only the engine layer, the standard library and the areas below them):${violations}")
endif()
