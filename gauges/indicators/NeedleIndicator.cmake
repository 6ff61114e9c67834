# tachometer(<module> TOOLTIP <text> LETTER <engine letter>
#            DIAL_BITMAP <id> NEEDLE_BITMAP <id> VARIABLE <id>)
# fuel_gauge(<module> TOOLTIP <text> SIDE_WORD <word>
#            DIAL_BITMAP <id> NEEDLE_BITMAP <id> VARIABLE <id>)
#
# One needle instrument module: its pair's description (<pair>.h) with this
# row's values, its own dial (<pair>_dial.svg.in filled with the letter or
# side word, 256 palette entries) and the pair's shared needle picture
# (<pair>_needle, defined beside this file).

function(tachometer module)
  needle_indicator(${module} tachometer 68 LETTER ${ARGN})
endfunction()

function(fuel_gauge module)
  needle_indicator(${module} fuel_gauge 150 SIDE_WORD ${ARGN})
endfunction()

# The part both pairs share; <dial_word> is the keyword of the text that the
# pair's dial drawing is filled with.
function(needle_indicator module pair dial_size dial_word)
  set(row_keys TOOLTIP DIAL_BITMAP NEEDLE_BITMAP VARIABLE)
  set(word_keys LETTER SIDE_WORD)
  cmake_parse_arguments(PARSE_ARGV 4 N "" "${row_keys};${word_keys}" "")
  if(N_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "${pair}(${module}): unexpected ${N_UNPARSED_ARGUMENTS}")
  endif()
  foreach(key ${row_keys} ${dial_word})
    if("${N_${key}}" STREQUAL "")
      message(FATAL_ERROR "${pair}(${module}): ${key} is required")
    endif()
  endforeach()
  list(REMOVE_ITEM word_keys ${dial_word})
  foreach(key ${word_keys})
    if(DEFINED N_${key})
      message(FATAL_ERROR "${pair}(${module}): ${key} belongs to another instrument; this dial takes ${dial_word}")
    endif()
  endforeach()

  gauge_art(${module}_dial SVG ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${pair}_dial.svg.in
    SET "${dial_word}=${N_${dial_word}}" SIZE ${dial_size} ${dial_size} BITS 8 COLOURS 256)
  gauge_bitmap(${module} ${N_DIAL_BITMAP} ${module}_dial)
  gauge_bitmap(${module} ${N_NEEDLE_BITMAP} ${pair}_needle)

  set(INDICATOR_MODULE ${module})
  set(INDICATOR_PAIR ${pair})
  set(INDICATOR_TOOLTIP ${N_TOOLTIP})
  set(INDICATOR_DIAL_BITMAP ${N_DIAL_BITMAP})
  set(INDICATOR_NEEDLE_BITMAP ${N_NEEDLE_BITMAP})
  set(INDICATOR_VARIABLE ${N_VARIABLE})
  set(row_dir ${CMAKE_CURRENT_BINARY_DIR}/row)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/indicator_row.h.in ${row_dir}/indicator_row.h @ONLY)

  add_gauge_module_with_art(${module} SOURCES ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/needle_indicator.cpp)
  target_include_directories(${module} PRIVATE ${row_dir})
endfunction()
