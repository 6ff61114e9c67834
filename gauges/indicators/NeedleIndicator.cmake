# tachometer(<module> TOOLTIP <text> LETTER <engine letter>
#            DIAL <id> NEEDLE <id> VARIABLE <id>)
# fuel_gauge(<module> TOOLTIP <text> SIDE_WORD <word>
#            DIAL <id> NEEDLE <id> VARIABLE <id>)
#
# One needle instrument module, a row as gauge_row() reads it: its pair's
# description (<pair>.cpp) with this row's values, its own dial
# (<pair>_dial.svg.in filled with the letter or side word, 256 palette
# entries) and the pair's shared needle picture (<pair>_needle, defined
# beside this file).

function(tachometer module)
  needle_indicator(${module} tachometer 68 LETTER ${ARGN})
endfunction()

function(fuel_gauge module)
  needle_indicator(${module} fuel_gauge 150 SIDE_WORD ${ARGN})
endfunction()

# The part both pairs share; <dial_word> is the key of the text that the
# pair's dial drawing is filled with.
function(needle_indicator module pair dial_size dial_word)
  gauge_row(${module} ${pair} KEYS ${dial_word}:text DIAL:bitmap NEEDLE:bitmap VARIABLE:number
    ARGUMENTS ${ARGN})
  gauge_art(${module}_dial SVG ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${pair}_dial.svg.in
    SET "${dial_word}=${ROW_${dial_word}}" SIZE ${dial_size} ${dial_size} BITS 8 COLOURS 256)
  gauge_bitmap(${module} ${ROW_DIAL} ${module}_dial)
  gauge_bitmap(${module} ${ROW_NEEDLE} ${pair}_needle)
  add_gauge_module_from_row(${module} DESCRIPTION ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${pair}.cpp)
endfunction()
