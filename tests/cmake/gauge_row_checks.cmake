cmake_minimum_required(VERSION 3.25)
# gauge_row() reads a sound row of every kind of key into the values and the
# C++ header a family's description uses, and refuses each bad row below with
# a message naming the call and what is wrong.
# Run as: cmake -DSOURCE_DIR=<source> -DWORK=<dir> -P gauge_row_checks.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../support/expect_refusal.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(keys "NAME:text LEGEND:texts2 COUNT:number PICTURE:bitmap AREA:box SPARE:number? KNOB:lever?")
set(failures 0)

# Runs gauge_row(kel_test test_family ...) in a CMake of its own; sets
# `result`, `output` and `header` (the row header written, if any).
function(read_row arguments)
  set(script ${WORK}/row.cmake)
  file(WRITE ${script} "
cmake_minimum_required(VERSION 3.25)
set(PROJECT_SOURCE_DIR ${WORK})
set(CMAKE_CURRENT_BINARY_DIR ${WORK})
include(${SOURCE_DIR}/cmake/GaugeRow.cmake)
gauge_row(kel_test test_family KEYS ${keys} ARGUMENTS ${arguments})
foreach(key TOOLTIP SERVICE NAME LEGEND COUNT PICTURE AREA SPARE KNOB)
  message(STATUS \"\${key}=\${ROW_\${key}}\")
endforeach()
")
  file(REMOVE ${WORK}/kel_test/gauge_row.h)
  execute_process(COMMAND ${CMAKE_COMMAND} -P ${script} WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(result ${result} PARENT_SCOPE)
  set(output "${out}${err}" PARENT_SCOPE)
  set(header "")
  if(EXISTS ${WORK}/kel_test/gauge_row.h)
    file(READ ${WORK}/kel_test/gauge_row.h header)
  endif()
  set(header "${header}" PARENT_SCOPE)
endfunction()

function(expect_refused arguments expected)
  read_row("${arguments}")
  string(REPLACE "\n" " " flat "${output}")
  string(REGEX REPLACE " +" " " flat "${flat}")
  set(left_behind "")
  if(NOT header STREQUAL "")
    set(left_behind "a row header was written")
  endif()
  expect_refusal("row '${arguments}'" RESULT "${result}" MESSAGE "${flat}" SAYS "test_family\\(kel_test\\): ${expected}"
    LEFT_BEHIND "${left_behind}")
  set(failures ${failures} PARENT_SCOPE)
endfunction()

# A sound row: every value reaches the caller and the header, typed.
set(sound [=[TOOLTIP "Left Tank" NAME "Fuel" LEGEND "ON" "OFF" COUNT 0x1A PICTURE 4352 AREA -2 3 40 50 SERVICE variant 14]=])
read_row("${sound}")
foreach(expected
    "inline constexpr const char tooltip\\[\\] = \"Left Tank\";"
    "inline constexpr ServiceForm service = ServiceForm::variant;"
    "inline constexpr std::uint32_t handed_variable = 14;"
    "inline constexpr const char\\* const legend\\[2\\] = {\"ON\", \"OFF\"};"
    "inline constexpr std::uint32_t count = 0x1A;"
    "inline constexpr std::uint32_t picture = 4352;"
    "inline constexpr Box area = {-2, 3, 40, 50};")
  if(NOT result EQUAL 0 OR NOT header MATCHES "${expected}")
    message(SEND_ERROR "sound row: the header lacks ${expected}:\n${output}\n${header}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(NOT output MATCHES "-- AREA=-2;3;40;50" OR NOT output MATCHES "-- LEGEND=ON;OFF" OR NOT output MATCHES "-- SPARE=\n")
  message(SEND_ERROR "sound row: values not handed back:\n${output}")
  math(EXPR failures "${failures} + 1")
endif()
# Without SERVICE, the plain form.
read_row([=[TOOLTIP T NAME N LEGEND A B COUNT 1 PICTURE 1 AREA 0 0 1 1]=])
if(NOT header MATCHES "ServiceForm::plain" OR NOT header MATCHES "handed_variable = 0;")
  message(SEND_ERROR "a row without SERVICE is not plain:\n${output}\n${header}")
  math(EXPR failures "${failures} + 1")
endif()

# A lever: its fifteen values as one LeverRow; a whole-number scale is
# written as a double.
read_row([=[TOOLTIP T NAME N LEGEND A B COUNT 1 PICTURE 1 AREA 0 0 1 1
  KNOB 0x1100 81 -3 128 -202 95 48 35 93 65964 94 141 44 107 65966]=])
if(NOT result EQUAL 0 OR NOT header MATCHES
   "inline constexpr LeverRow knob = {0x1100, {81, -3}, 128, -202.0, {95, 48, 35, 93}, 65964, {94, 141, 44, 107}, 65966};")
  message(SEND_ERROR "lever row: not the LeverRow expected:\n${output}\n${header}")
  math(EXPR failures "${failures} + 1")
endif()
read_row([=[TOOLTIP T NAME N LEGEND A B COUNT 1 PICTURE 1 AREA 0 0 1 1
  KNOB 1 0 0 1 -0.0113460853035523 0 0 1 1 2 0 1 1 1 3]=])
if(NOT result EQUAL 0 OR NOT header MATCHES "{1, {0, 0}, 1, -0.0113460853035523, {0, 0, 1, 1}, 2, {0, 1, 1, 1}, 3}")
  message(SEND_ERROR "lever row: a decimal scale not kept as written:\n${output}\n${header}")
  math(EXPR failures "${failures} + 1")
endif()

set(rest "NAME N LEGEND A B COUNT 1 PICTURE 1 AREA 0 0 1 1")
expect_refused("TOOLTIP T ${rest} KNOB 0x1100 81 203" "KNOB takes bitmap, x, y, variable, scale, the raise box and event and the lower box and event: 15 values, not 3")
expect_refused("TOOLTIP T ${rest} KNOB 0 81 203 128 -202 95 48 35 93 65964 94 141 44 107 65966" "KNOB bitmap 0 lies outside 1 to 65535")
expect_refused("TOOLTIP T ${rest} KNOB 1 8.5 203 128 -202 95 48 35 93 65964 94 141 44 107 65966" "KNOB x and y are whole numbers, not '8.5'")
expect_refused("TOOLTIP T ${rest} KNOB 1 81 203 128 fast 95 48 35 93 65964 94 141 44 107 65966" "KNOB scale is a decimal number of pixels per unit, not 'fast'")
expect_refused("TOOLTIP T ${rest} KNOB 1 81 203 128 -202 95 48 0 93 65964 94 141 44 107 65966" "KNOB raise box needs a width and a height above 0")
expect_refused("TOOLTIP T ${rest} KNOB 1 81 203 128 -202 95 48 35 93 65964 94 141 44 107 -1" "KNOB lower event takes a whole number")
expect_refused("NAME N LEGEND A B COUNT 1 PICTURE 1 AREA 0 0 1 1" "TOOLTIP is required")
expect_refused("TOOLTIP T ${rest} COUNT 2" "COUNT given twice")
expect_refused("stray TOOLTIP T ${rest}" "'stray' before any key")
expect_refused("TOOLTIP T T2 ${rest}" "TOOLTIP takes one text")
expect_refused([=[TOOLTIP "say \"hi\"" NAME N LEGEND A B COUNT 1 PICTURE 1 AREA 0 0 1 1]=]
  "TOOLTIP 'say \"hi\"' may hold only printable ASCII")
expect_refused([=[TOOLTIP "Tank Ä" NAME N LEGEND A B COUNT 1 PICTURE 1 AREA 0 0 1 1]=]
  "TOOLTIP 'Tank Ä' may hold only printable ASCII")
expect_refused("TOOLTIP T NAME N LEGEND A COUNT 1 PICTURE 1 AREA 0 0 1 1" "LEGEND takes 2 texts, not 1")
expect_refused("TOOLTIP T NAME N LEGEND A B COUNT twelve PICTURE 1 AREA 0 0 1 1" "COUNT takes a whole number")
expect_refused("TOOLTIP T NAME N LEGEND A B COUNT 4294967296 PICTURE 1 AREA 0 0 1 1" "COUNT 4294967296 lies outside 0 to 4294967295")
expect_refused("TOOLTIP T NAME N LEGEND A B COUNT 1 PICTURE 0x10000 AREA 0 0 1 1" "PICTURE 0x10000 lies outside 1 to 65535")
expect_refused("TOOLTIP T NAME N LEGEND A B COUNT 1 PICTURE 0 AREA 0 0 1 1" "PICTURE 0 lies outside 1 to 65535")
expect_refused("TOOLTIP T NAME N LEGEND A B COUNT 1 PICTURE 1 AREA 0 0 1" "AREA takes x, y, width and height, not 3 numbers")
expect_refused("TOOLTIP T NAME N LEGEND A B COUNT 1 PICTURE 1 AREA 0 0 0 5" "AREA needs a width and a height above 0")
expect_refused("TOOLTIP T NAME N LEGEND A B COUNT 1 PICTURE 1 AREA 0 0 1.5 5" "AREA takes whole numbers")
expect_refused("TOOLTIP T ${rest} SERVICE variant" "SERVICE is plain, or variant and the variable")
expect_refused("TOOLTIP T ${rest} SERVICE fancy" "SERVICE is plain, or variant and the variable")
expect_refused("TOOLTIP T ${rest} SERVICE variant -1" "SERVICE variant takes a whole number")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} rows were not read as they should be")
endif()
message(STATUS "gauge rows: read and refused as they should be")
