# toggle_switch(<module> TOOLTIP <text> PLATE <id> COLOURS <n>
#               LEGEND <top line 1> <top line 2> <bottom word>
#               LEVERS <id> VARIABLE <id> BOX <x> <y> <w> <h> EVENT <id>
#               [SERVICE plain | variant <id>] [PRODUCT_NAME <text>])
#
# One toggle switch module, a row as gauge_row() reads it: the shared
# description (toggle_switch.cpp) with this row's values, its own plate
# (plate.svg.in filled with its legend, an 8-bit picture of COLOURS palette
# entries) and the two shared lever pictures at LEVERS and LEVERS + 1.

# Both lever positions, drawn once for all switches. The collar and lever
# must fill exactly these boxes; everything else stays see-through black.
gauge_art(switch_lever_down SVG ${CMAKE_CURRENT_LIST_DIR}/lever.svg.in
  SET UP=none DOWN=inline
  SIZE 100 140 BITS 24 CONTENT 27 56 71 139)
gauge_art(switch_lever_up SVG ${CMAKE_CURRENT_LIST_DIR}/lever.svg.in
  SET UP=inline DOWN=none
  SIZE 100 140 BITS 24 CONTENT 27 15 71 100)

function(toggle_switch module)
  gauge_row(${module} toggle_switch
    KEYS PLATE:bitmap COLOURS:number LEGEND:texts3 LEVERS:bitmap VARIABLE:number BOX:box EVENT:number
    ARGUMENTS ${ARGN})

  list(GET ROW_LEGEND 0 top_line_1)
  list(GET ROW_LEGEND 1 top_line_2)
  list(GET ROW_LEGEND 2 bottom_word)
  gauge_art(${module}_plate SVG ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/plate.svg.in
    SET "TOP_LINE_1=${top_line_1}" "TOP_LINE_2=${top_line_2}" "BOTTOM_WORD=${bottom_word}"
    SIZE 100 140 BITS 8 COLOURS ${ROW_COLOURS})
  math(EXPR lever_up "${ROW_LEVERS} + 1" OUTPUT_FORMAT HEXADECIMAL)
  gauge_bitmap(${module} ${ROW_PLATE} ${module}_plate)
  gauge_bitmap(${module} ${ROW_LEVERS} switch_lever_down)
  gauge_bitmap(${module} ${lever_up} switch_lever_up)

  add_gauge_module_from_row(${module} DESCRIPTION ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/toggle_switch.cpp)
endfunction()
