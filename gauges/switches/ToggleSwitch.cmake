# toggle_switch(<module> TOOLTIP <text> PLATE <id> COLOURS <n>
#               LEGEND <top line 1> <top line 2> <bottom word>
#               LEVERS <id> VARIABLE <id> BOX <x> <y> <w> <h> EVENT <id>
#               HANDLER plain | HANDLER variant RECORD_VARIABLE <id>
#               [PRODUCT_NAME <text>])
#
# One toggle switch module: the shared description (toggle_switch.cpp) with
# this row's values, its own plate (plate.svg.in filled with its legend, an
# 8-bit picture of COLOURS palette entries) and the two shared lever
# pictures at LEVERS and LEVERS + 1.

# Both lever positions, drawn once for all switches. The collar and lever
# must fill exactly these boxes; everything else stays see-through black.
gauge_art(switch_lever_down SVG ${CMAKE_CURRENT_LIST_DIR}/lever.svg.in
  SET UP=none DOWN=inline
  SIZE 100 140 BITS 24 CONTENT 27 56 71 139)
gauge_art(switch_lever_up SVG ${CMAKE_CURRENT_LIST_DIR}/lever.svg.in
  SET UP=inline DOWN=none
  SIZE 100 140 BITS 24 CONTENT 27 15 71 100)

function(toggle_switch module)
  cmake_parse_arguments(PARSE_ARGV 1 S ""
    "TOOLTIP;PLATE;COLOURS;LEVERS;VARIABLE;EVENT;HANDLER;RECORD_VARIABLE;PRODUCT_NAME"
    "LEGEND;BOX")
  list(LENGTH S_LEGEND legend_count)
  list(LENGTH S_BOX box_count)
  if(NOT legend_count EQUAL 3 OR NOT box_count EQUAL 4)
    message(FATAL_ERROR "toggle_switch(${module}): LEGEND takes three texts and BOX four numbers")
  endif()
  if(S_HANDLER STREQUAL "variant" AND DEFINED S_RECORD_VARIABLE)
    set(SWITCH_SERVICE_RECORD
        "constinit VariableRecord service_record = variable(${S_RECORD_VARIABLE});\n")
    set(SWITCH_SERVICE_HANDLER "&VariantServiceHandler<service_record>")
  elseif(S_HANDLER STREQUAL "plain" AND NOT DEFINED S_RECORD_VARIABLE)
    set(SWITCH_SERVICE_RECORD "")
    set(SWITCH_SERVICE_HANDLER "&ServiceHandler")
  else()
    message(FATAL_ERROR "toggle_switch(${module}): HANDLER plain, or HANDLER variant with RECORD_VARIABLE")
  endif()

  list(GET S_LEGEND 0 top_line_1)
  list(GET S_LEGEND 1 top_line_2)
  list(GET S_LEGEND 2 bottom_word)
  gauge_art(${module}_plate SVG ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/plate.svg.in
    SET "TOP_LINE_1=${top_line_1}" "TOP_LINE_2=${top_line_2}" "BOTTOM_WORD=${bottom_word}"
    SIZE 100 140 BITS 8 COLOURS ${S_COLOURS})
  math(EXPR lever_up "${S_LEVERS} + 1" OUTPUT_FORMAT HEXADECIMAL)
  gauge_bitmap(${module} ${S_PLATE} ${module}_plate)
  gauge_bitmap(${module} ${S_LEVERS} switch_lever_down)
  gauge_bitmap(${module} ${lever_up} switch_lever_up)

  set(SWITCH_MODULE ${module})
  set(SWITCH_TOOLTIP ${S_TOOLTIP})
  set(SWITCH_PLATE ${S_PLATE})
  set(SWITCH_LEVERS ${S_LEVERS})
  set(SWITCH_VARIABLE ${S_VARIABLE})
  list(JOIN S_BOX ", " SWITCH_BOX)
  set(SWITCH_EVENT ${S_EVENT})
  set(row_dir ${CMAKE_CURRENT_BINARY_DIR}/${module})
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/switch_row.h.in ${row_dir}/switch_row.h @ONLY)

  set(product_name "")
  if(DEFINED S_PRODUCT_NAME)
    set(product_name PRODUCT_NAME ${S_PRODUCT_NAME})
  endif()
  add_gauge_module_with_art(${module} SOURCES ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/toggle_switch.cpp
                            ${product_name})
  target_include_directories(${module} PRIVATE ${row_dir})
endfunction()
