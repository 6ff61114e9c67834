# gauge-art must give the same bytes every time it draws the same picture:
# modules are reproducible only if their bitmaps are. Draws a quantised
# switch plate (the case where a quantiser could vary) three times.
# Run as: cmake -DTOOL=<gauge-art> -DFONT=<file> -DSVG=<plate template> -DWORK=<dir>
#          -P art_tool_repeatable.cmake
set(first "")
foreach(run 1 2 3)
  set(output ${WORK}/repeatable_${run}.dib)
  execute_process(COMMAND ${TOOL} --label repeatable --svg ${SVG} --font ${FONT}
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
# a drawing asking for DejaVu Serif (which set-up installs system-wide) comes
# out exactly as the same drawing asking for the given font.
foreach(svg refusals/legend.svg.in serif_legend.svg.in)
  get_filename_component(name ${svg} NAME_WE)
  execute_process(COMMAND ${TOOL} --label ${name} --svg ${CMAKE_CURRENT_LIST_DIR}/${svg} --font ${FONT}
                          --set WORD=OFF --size 20x20 --bits 24 --output ${WORK}/${name}.dib
                  RESULT_VARIABLE result ERROR_VARIABLE message)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${svg}: ${message}")
  endif()
endforeach()
file(SHA256 ${WORK}/legend.dib given_font)
file(SHA256 ${WORK}/serif_legend.dib other_family)
if(NOT given_font STREQUAL other_family)
  message(FATAL_ERROR "text asking for another family was not set in the given font")
endif()
