# gauge-art must refuse each bad picture below: fail, name the picture, say
# what is wrong, and leave no bitmap behind (not even an older one).
# Run as: cmake -DTOOL=<gauge-art> "-DFONT=<file>[;<file>...]" -DWORK=<dir> -P art_tool_refusals.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../support/expect_refusal.cmake)
set(here ${CMAKE_CURRENT_LIST_DIR}/refusals)
set(failures 0)
set(font_options "")
foreach(font ${FONT})
  list(APPEND font_options --font ${font})
endforeach()

# refusal(<name> <options> <what the message must say, a regular expression>)
function(refusal name options expected)
  separate_arguments(options UNIX_COMMAND "${options}")
  set(output ${WORK}/${name}.dib)
  file(WRITE ${output} "stale")
  execute_process(COMMAND ${TOOL} --label ${name} ${font_options} --size 20x20 ${options}
                          --output ${output}
                  RESULT_VARIABLE result ERROR_VARIABLE message OUTPUT_QUIET)
  string(STRIP "${message}" message)
  set(left_behind "")
  if(EXISTS ${output})
    set(left_behind "a bitmap was left behind")
  endif()
  expect_refusal(${name} RESULT "${result}" MESSAGE "${message}" SAYS "gauge-art: ${name}: [^\n]*${expected}"
    LEFT_BEHIND "${left_behind}")
  set(failures ${failures} PARENT_SCOPE)
endfunction()

refusal(overruns_box "--svg ${here}/overruns_box.svg --bits 24 --content 5,5,14,14"
  "non-black pixels fill columns 5 to 15, rows 5 to 14; expected columns 5 to 14, rows 5 to 14")
refusal(leaves_black "--svg ${here}/leaves_black.svg --bits 8 --colours 16 --black forbidden"
  "20 pixels are pure black")
refusal(wrong_size "--svg ${here}/wrong_size.svg --bits 24"
  "SVG is 24 x 20 pixels; the picture is 20 x 20")
refusal(missing_word "--svg ${here}/legend.svg.in --bits 8 --colours 16"
  "placeholder @WORD@ has no value")
refusal(unused_word "--svg ${here}/legend.svg.in --bits 8 --colours 16 --set WORD=OFF --set WROD=ON"
  "value for WROD given, but the SVG has no @WROD@")
refusal(not_svg "--svg ${here}/not_svg.svg --bits 24"
  "SVG cannot be read")
# Legends are set in the given fonts or not at all: a family the build does
# not give is refused, even one that this machine has installed.
refusal(other_family "--svg ${here}/other_family.svg.in --bits 24 --set WORD=OFF"
  "no given font is DejaVu Serif")
# Legends are set on the pixel grid or not at all.
refusal(text_with_tspan "--svg ${here}/text_with_tspan.svg --bits 24"
  "child elements of <text> \\(such as <tspan>\\) cannot be set on the pixel grid")
refusal(turned_text "--svg ${here}/turned_text.svg --bits 24"
  "text \"ON\" is scaled, skewed or turned other than by quarter turns")
refusal(spacing_in_ems "--svg ${here}/spacing_in_ems.svg --bits 24"
  "word-spacing \"0.2em\" is not a length in pixels")
refusal(oversized_text "--svg ${here}/oversized_text.svg --bits 24"
  "font-size \"1e9px\" is not a size in pixels, up to 1000")
refusal(scaled_view "--svg ${here}/scaled_view.svg --bits 24"
  "viewBox \"0 0 40 40\" is not 0 0 and the drawing's width and height")
refusal(bad_palette "--svg ${here}/wrong_size.svg --bits 8 --colours 300"
  "--colours 300: expected a palette size from 2 to 256")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} bad pictures were not refused as they should be")
endif()
