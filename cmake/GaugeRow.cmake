# One way to write a gauge's row, for every family of gauges.
#
# A family (the toggle switches, the needle instruments, the throttle control
# unit) has one description in C++ that every module of the family compiles,
# and a function its CMakeLists calls once per module with that module's row:
# the values that differ between the modules, bitmap ids among them. The
# function reads the row with gauge_row(), draws the module's art from it and
# makes the module with add_gauge_module_from_row().
#
#   gauge_row(<module> <family> KEYS <key>:<type>... ARGUMENTS <arguments>...)
#     Checks the arguments against the family's keys and the keys every row
#     has: TOOLTIP (text), and the optional SERVICE (plain, the default, or
#     variant <variable>: the service handler that hands a record of that
#     variable to the host) and PRODUCT_NAME (text, for the version block).
#     Each key must be given exactly once; a key whose type ends in "?" may
#     be left out. Nothing else may appear. Types:
#       text     one text of printable ASCII, without ", \ and ;
#       texts<N> N such texts
#       number   a whole number from 0 to 4294967295, decimal or 0x hex
#       bitmap   a bitmap resource id, 1 to 65535, decimal or 0x hex
#       box      x y width height: whole numbers, width and height above 0
#       lever    a vertical lever's knob and its strip of two click areas:
#                bitmap x y variable scale, raise box and event, lower box
#                and event (x y: the knob's top-left corner while its
#                variable reads 0; scale: pixels per unit, a decimal number)
#     Sets ROW_<KEY> in the caller to each value given (a list for texts and
#     boxes), and writes the row as C++ for the description: a header
#     gauge_row.h in namespace row, each key lower-cased as a constant of its
#     type (a lever a LeverRow, runtime/lever_row.h), and row::service and
#     row::handed_variable for
#     service_handler_for() (runtime/service_handler.h).
#
#   add_gauge_module_from_row(<module> DESCRIPTION <source.cpp>)
#     add_gauge_module_with_art() with the family's description compiled
#     with this module's gauge_row.h, and the row's PRODUCT_NAME.

function(gauge_row_number_check call key value low high out_var)
  if(NOT value MATCHES "^(0[xX][0-9A-Fa-f]+|[0-9]+)$")
    message(FATAL_ERROR "${call}: ${key} takes a whole number (decimal or 0x hex), not '${value}'")
  endif()
  string(LENGTH "${value}" length)
  if(length GREATER 12)
    message(FATAL_ERROR "${call}: ${key} ${value} lies outside ${low} to ${high}")
  endif()
  math(EXPR number "${value}")
  if(number LESS low OR number GREATER high)
    message(FATAL_ERROR "${call}: ${key} ${value} lies outside ${low} to ${high}")
  endif()
  set(${out_var} ${number} PARENT_SCOPE)
endfunction()

function(gauge_row_text_check call key text)
  if(text STREQUAL "")
    message(FATAL_ERROR "${call}: ${key} takes a text, not nothing")
  endif()
  if(text MATCHES "[\"\\;]" OR NOT text MATCHES "^[ -~]+$")
    message(FATAL_ERROR "${call}: ${key} '${text}' may hold only printable ASCII, no \", \\ or ;")
  endif()
endfunction()

# A box's four values checked; sets <out_var> to its C++ initialiser.
function(gauge_row_box_check call key values out_var)
  foreach(value IN LISTS values)
    if(NOT value MATCHES "^-?[0-9]+$")
      message(FATAL_ERROR "${call}: ${key} takes whole numbers, not '${value}'")
    endif()
  endforeach()
  list(GET values 2 width)
  list(GET values 3 height)
  if(width LESS_EQUAL 0 OR height LESS_EQUAL 0)
    message(FATAL_ERROR "${call}: ${key} needs a width and a height above 0")
  endif()
  list(JOIN values ", " items)
  set(${out_var} "{${items}}" PARENT_SCOPE)
endfunction()

# A lever's fifteen values checked; sets <out_var> to its C++ initialiser.
function(gauge_row_lever_check call key values out_var)
  list(LENGTH values count)
  if(NOT count EQUAL 15)
    message(FATAL_ERROR "${call}: ${key} takes bitmap, x, y, variable, scale, the raise box and event and the "
                        "lower box and event: 15 values, not ${count}")
  endif()
  list(GET values 0 bitmap)
  gauge_row_number_check(${call} "${key} bitmap" "${bitmap}" 1 65535 number)
  list(SUBLIST values 1 2 position)
  foreach(value IN LISTS position)
    if(NOT value MATCHES "^-?[0-9]+$")
      message(FATAL_ERROR "${call}: ${key} x and y are whole numbers, not '${value}'")
    endif()
  endforeach()
  list(GET values 3 variable)
  gauge_row_number_check(${call} "${key} variable" "${variable}" 0 4294967295 number)
  list(GET values 4 scale)
  if(NOT scale MATCHES "^-?[0-9]+(\\.[0-9]+)?([eE][-+]?[0-9]+)?$")
    message(FATAL_ERROR "${call}: ${key} scale is a decimal number of pixels per unit, not '${scale}'")
  endif()
  if(NOT scale MATCHES "[.eE]")
    string(APPEND scale ".0")
  endif()
  list(SUBLIST values 5 4 raise)
  gauge_row_box_check(${call} "${key} raise box" "${raise}" raise_box)
  list(GET values 9 raise_event)
  gauge_row_number_check(${call} "${key} raise event" "${raise_event}" 0 4294967295 number)
  list(SUBLIST values 10 4 lower)
  gauge_row_box_check(${call} "${key} lower box" "${lower}" lower_box)
  list(GET values 14 lower_event)
  gauge_row_number_check(${call} "${key} lower event" "${lower_event}" 0 4294967295 number)
  list(JOIN position ", " at)
  set(${out_var} "{${bitmap}, {${at}}, ${variable}, ${scale}, ${raise_box}, ${raise_event}, ${lower_box}, ${lower_event}}"
      PARENT_SCOPE)
endfunction()

function(gauge_row module family)
  cmake_parse_arguments(PARSE_ARGV 2 R "" "" "KEYS;ARGUMENTS")
  set(call "${family}(${module})")
  set(keys TOOLTIP:text SERVICE:service? PRODUCT_NAME:text? ${R_KEYS})

  # The keys and their types; a value runs up to the next key.
  set(names "")
  foreach(entry ${keys})
    string(REGEX MATCH "^([A-Z][A-Z0-9_]*):([a-z]+[0-9]*)(\\??)$" matched "${entry}")
    if(NOT matched)
      message(FATAL_ERROR "gauge_row(${module}): malformed key '${entry}' of the ${family} rows")
    endif()
    set(key ${CMAKE_MATCH_1})
    set(type_${key} ${CMAKE_MATCH_2})
    set(optional_${key} "${CMAKE_MATCH_3}")
    list(APPEND names ${key})
  endforeach()

  set(current "")
  foreach(argument IN LISTS R_ARGUMENTS)
    if(argument IN_LIST names)
      if(DEFINED given_${argument})
        message(FATAL_ERROR "${call}: ${argument} given twice")
      endif()
      set(current ${argument})
      set(given_${argument} "")
      set(count_${argument} 0)
    elseif(current STREQUAL "")
      message(FATAL_ERROR "${call}: '${argument}' before any key; the keys are ${names}")
    else()
      list(APPEND given_${current} "${argument}")
      math(EXPR count_${current} "${count_${current}} + 1")
    endif()
  endforeach()

  set(cpp "")
  foreach(key ${names})
    string(TOLOWER ${key} name)
    set(type ${type_${key}})
    if(NOT DEFINED given_${key})
      if(NOT optional_${key})
        message(FATAL_ERROR "${call}: ${key} is required")
      endif()
      unset(ROW_${key} PARENT_SCOPE)
      if(key STREQUAL "SERVICE")
        string(APPEND cpp "inline constexpr ServiceForm service = ServiceForm::plain;\n")
        string(APPEND cpp "inline constexpr std::uint32_t handed_variable = 0;\n")
      endif()
      continue()
    endif()
    set(values "${given_${key}}")
    set(count ${count_${key}})
    if(type STREQUAL "text")
      if(NOT count EQUAL 1)
        message(FATAL_ERROR "${call}: ${key} takes one text (quote one with spaces)")
      endif()
      gauge_row_text_check(${call} ${key} "${values}")
      string(APPEND cpp "inline constexpr const char ${name}[] = \"${values}\";\n")
    elseif(type MATCHES "^texts([0-9]+)$")
      set(wanted ${CMAKE_MATCH_1})
      if(NOT count EQUAL wanted)
        message(FATAL_ERROR "${call}: ${key} takes ${wanted} texts, not ${count}")
      endif()
      set(items "")
      foreach(text IN LISTS values)
        gauge_row_text_check(${call} ${key} "${text}")
        list(APPEND items "\"${text}\"")
      endforeach()
      list(JOIN items ", " items)
      string(APPEND cpp "inline constexpr const char* const ${name}[${wanted}] = {${items}};\n")
    elseif(type STREQUAL "number" OR type STREQUAL "bitmap")
      if(NOT count EQUAL 1)
        message(FATAL_ERROR "${call}: ${key} takes one number")
      endif()
      if(type STREQUAL "bitmap")
        gauge_row_number_check(${call} ${key} "${values}" 1 65535 number)
      else()
        gauge_row_number_check(${call} ${key} "${values}" 0 4294967295 number)
      endif()
      string(APPEND cpp "inline constexpr std::uint32_t ${name} = ${values};\n")
    elseif(type STREQUAL "box")
      if(NOT count EQUAL 4)
        message(FATAL_ERROR "${call}: ${key} takes x, y, width and height, not ${count} numbers")
      endif()
      gauge_row_box_check(${call} ${key} "${values}" box)
      string(APPEND cpp "inline constexpr Box ${name} = ${box};\n")
    elseif(type STREQUAL "lever")
      gauge_row_lever_check(${call} ${key} "${values}" lever)
      string(APPEND cpp "inline constexpr LeverRow ${name} = ${lever};\n")
    elseif(type STREQUAL "service")
      list(GET values 0 form)
      if(form STREQUAL "plain" AND count EQUAL 1)
        set(handed 0)
      elseif(form STREQUAL "variant" AND count EQUAL 2)
        list(GET values 1 handed)
        gauge_row_number_check(${call} "${key} variant" "${handed}" 0 4294967295 number)
      else()
        message(FATAL_ERROR "${call}: ${key} is plain, or variant and the variable of the record it hands the host")
      endif()
      string(APPEND cpp "inline constexpr ServiceForm service = ServiceForm::${form};\n")
      string(APPEND cpp "inline constexpr std::uint32_t handed_variable = ${handed};\n")
    else()
      message(FATAL_ERROR "gauge_row(${module}): unknown type '${type}' of key ${key}")
    endif()
    set(ROW_${key} "${values}" PARENT_SCOPE)
  endforeach()

  file(RELATIVE_PATH list_file ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_LIST_FILE})
  set(row_dir ${CMAKE_CURRENT_BINARY_DIR}/${module})
  # Written beside and copied over only when it changed, so that an unchanged
  # row compiles nothing again.
  file(WRITE ${row_dir}/gauge_row.h.new
"// ${module}: its row of the ${family} values, from ${family}(${module} ...) in
// ${list_file}.
#pragma once

#include <cstdint>

#include \"runtime/lever_row.h\"
#include \"runtime/pixel_geometry.h\"
#include \"runtime/service_handler.h\"

namespace row {
${cpp}}  // namespace row
")
  configure_file(${row_dir}/gauge_row.h.new ${row_dir}/gauge_row.h COPYONLY)
  set_property(GLOBAL PROPERTY GAUGE_ROW_DIR_${module} ${row_dir})
  set_property(GLOBAL PROPERTY GAUGE_ROW_PRODUCT_NAME_${module} "${given_PRODUCT_NAME}")
endfunction()

function(add_gauge_module_from_row module)
  cmake_parse_arguments(PARSE_ARGV 1 M "" "DESCRIPTION" "")
  get_property(row_dir GLOBAL PROPERTY GAUGE_ROW_DIR_${module})
  if(NOT row_dir)
    message(FATAL_ERROR "add_gauge_module_from_row(${module}): no row; read it with gauge_row() first")
  endif()
  get_property(product_name GLOBAL PROPERTY GAUGE_ROW_PRODUCT_NAME_${module})
  set(product "")
  if(NOT product_name STREQUAL "")
    set(product PRODUCT_NAME ${product_name})
  endif()
  add_gauge_module_with_art(${module} SOURCES ${M_DESCRIPTION} ${product})
  target_include_directories(${module} PRIVATE ${row_dir})
endfunction()
