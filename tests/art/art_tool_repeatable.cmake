# gauge-art must give the same bytes every time it draws the same picture:
# modules are reproducible only if their bitmaps are. Draws a quantised
# switch plate (the case where a quantiser could vary) three times.
# Run as: cmake -DTOOL=<gauge-art> "-DFONT=<file>[;<file>...]" -DSVG=<plate template> -DWORK=<dir>
#          -P art_tool_repeatable.cmake
set(font_options "")
foreach(font ${FONT})
  list(APPEND font_options --font ${font})
endforeach()
set(reversed_fonts ${FONT})
list(REVERSE reversed_fonts)

set(first "")
foreach(run 1 2 3)
  set(output ${WORK}/repeatable_${run}.dib)
  execute_process(COMMAND ${TOOL} --label repeatable --svg ${SVG} ${font_options}
                          --set "TOP_LINE_1=NAVIGATION" --set "TOP_LINE_2=LIGHTS" --set "BOTTOM_WORD=OFF"
                          --size 100x140 --bits 8 --colours 161 --output ${output}
                  RESULT_VARIABLE result ERROR_VARIABLE message)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "run ${run} failed: ${message}")
  endif()
  file(SHA256 ${output} digest)
  if(run EQUAL 1)
    set(first ${digest})
  elseif(NOT digest STREQUAL first)
    message(FATAL_ERROR "run ${run} gave other bytes than run 1")
  endif()
endforeach()
message(STATUS "three runs, one result: ${first}")

# Text is set in the given font files only, whatever fonts the machine has:
# the same legend drawn by two runs with the fonts given in either order
# comes out the same (a family the fonts lack is refused, see the refusals).
set(digests "")
foreach(order "${FONT}" "${reversed_fonts}")
  set(order_options "")
  foreach(font ${order})
    list(APPEND order_options --font ${font})
  endforeach()
  execute_process(COMMAND ${TOOL} --label legend --svg ${CMAKE_CURRENT_LIST_DIR}/refusals/legend.svg.in
                          ${order_options} --set WORD=OFF --size 20x20 --bits 24 --output ${WORK}/legend.dib
                  RESULT_VARIABLE result ERROR_VARIABLE message)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "legend: ${message}")
  endif()
  file(SHA256 ${WORK}/legend.dib digest)
  list(APPEND digests ${digest})
endforeach()
list(REMOVE_DUPLICATES digests)
list(LENGTH digests different)
if(NOT different EQUAL 1)
  message(FATAL_ERROR "the order of the given fonts changed the drawing")
endif()
