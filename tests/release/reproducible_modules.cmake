# Builds the shipped modules a second time, from nothing, in a tree of its
# own, and compares them byte for byte with the first build's.
#   -DSOURCE=<source tree> -DFIRST=<first build tree> -DSECOND=<scratch tree>
#   -DTOOLCHAIN=<toolchain file> -DLIST=<file of module=path lines>
file(STRINGS ${LIST} rows)
if(NOT rows)
  message(FATAL_ERROR "the build ships no module")
endif()

set(targets)
foreach(row ${rows})
  string(REGEX REPLACE "=.*" "" name "${row}")
  list(APPEND targets ${name})
endforeach()

file(REMOVE_RECURSE ${SECOND})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${SECOND} -G Ninja -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN}
          -DCMAKE_BUILD_TYPE=Release -DGAUGE_DIST_DIR=${SECOND}/dist
  OUTPUT_QUIET RESULT_VARIABLE configured ERROR_VARIABLE errors)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "configuring the second build failed:\n${errors}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${SECOND} --target ${targets}
  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "building the modules a second time failed:\n${output}")
endif()

set(differ)
foreach(row ${rows})
  string(REGEX REPLACE "^[^=]*=" "" first "${row}")
  file(RELATIVE_PATH relative ${FIRST} ${first})
  file(SHA256 ${first} first_hash)
  file(SHA256 ${SECOND}/${relative} second_hash)
  if(NOT first_hash STREQUAL second_hash)
    list(APPEND differ ${relative})
  endif()
endforeach()
list(LENGTH rows count)
if(differ)
  message(FATAL_ERROR "modules differ between two clean builds: ${differ}")
endif()
message("${count} modules are byte for byte the same in two clean builds")
file(REMOVE_RECURSE ${SECOND})
