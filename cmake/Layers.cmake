# The layering of the game's code: each row an area of src/ and the folders of
# src/ its sources may include from, besides the standard library. The build
# gives an area's sources exactly these include roots, and
# cmake/CheckLayering.cmake checks every include line against the same rows.
set(FE_LAYERS
  "game:platform,game"
  "title:platform,title"
  "services:platform,game,title,services")

# fe_layer(ROW AREA ALLOWED): the area of a row and its list of folders.
macro(fe_layer row area allowed)
  string(REPLACE ":" ";" _fe_parts "${row}")
  list(GET _fe_parts 0 ${area})
  list(GET _fe_parts 1 ${allowed})
  string(REPLACE "," ";" ${allowed} "${${allowed}}")
endmacro()
