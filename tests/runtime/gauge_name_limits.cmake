cmake_minimum_required(VERSION 3.25)
# A gauge name that does not fit its record, or is empty, stops the compiler
# instead of being cut short; the longest that fits compiles.
# Run as: cmake -DCXX=<compiler> -DSOURCE_DIR=<source> -DWORK=<dir> -P gauge_name_limits.cmake
set(source ${SOURCE_DIR}/tests/fixtures/gauge_name_only.cpp)
file(MAKE_DIRECTORY ${WORK})

function(compile name result_var output_var)
  execute_process(
    COMMAND ${CXX} -std=c++20 -fsyntax-only -I${SOURCE_DIR} "-DGAUGE_MODULE_NAME=\"${name}\"" ${source}
    WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(${result_var} ${result} PARENT_SCOPE)
  set(${output_var} "${out}" PARENT_SCOPE)
endfunction()

set(faults "")
# 31 characters: the record's 32 bytes with the NUL.
set(longest kel_abcdefghijklmnopqrstuvwxyz0)
string(LENGTH ${longest} length)
if(NOT length EQUAL 31)
  message(FATAL_ERROR "the longest name here is ${length} characters, not 31")
endif()
compile(${longest} result out)
if(NOT result EQUAL 0)
  list(APPEND faults "a name of 31 characters does not compile:\n${out}")
endif()
foreach(case "${longest}1:gauge_name_is_longer_than_its_record" ":gauge_name_is_empty")
  string(REPLACE ":" ";" case "${case}")
  list(GET case 0 name)
  list(GET case 1 expected)
  compile("${name}" result out)
  if(result EQUAL 0)
    list(APPEND faults "the name '${name}' compiled")
  elseif(NOT out MATCHES "${expected}")
    list(APPEND faults "the name '${name}' failed without naming ${expected}:\n${out}")
  endif()
endforeach()
if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "gauge names: too long and empty refused by the compiler")
