# What the release says built it, as make dist writes it (build_info.cmake
# with the build's own settings): every row names an installed package and
# its version; there is a row for the cross compiler, binutils, the mingw-w64
# runtime, the art tool's compiler, its rendering and text stack, its fonts,
# Wine and zip; the Debian row is this machine's release; and a file that no
# package holds is refused, named.
#   -DSETTINGS=<dist_settings.cmake> -DSCRIPT=<build_info.sh> -DWORK
include(${SETTINGS})
set(stage ${WORK}/build-info)
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage})
set(files)
include(${CMAKE_CURRENT_LIST_DIR}/../../packaging/build_info.cmake)
file(READ ${stage}/BUILDINFO.txt info)
message("${info}")

foreach(row compiler binutils mingw-w64 "art compiler" librsvg cairo Pango HarfBuzz FreeType fontconfig libimagequant
            font stb nlohmann-json Wine zip Node.js CMake)
  # "row: package[:arch] version", the version starting with a digit.
  if(NOT info MATCHES "\n${row}: +[a-z0-9][a-z0-9.+-]*(:[a-z0-9]+)? [0-9][^ \n]*")
    message(FATAL_ERROR "no package and version in the ${row} row")
  endif()
endforeach()
# Every library the art tool loads is there, by its package.
execute_process(COMMAND ldd ${ART_TOOL} OUTPUT_VARIABLE linked)
string(REGEX MATCHALL "=> /[^ ]+" paths "${linked}")
foreach(path ${paths})
  string(REGEX REPLACE "^=> " "" path "${path}")
  # Under a merged /usr dpkg may know the file by another of its names.
  file(REAL_PATH ${path} real)
  foreach(name ${path} ${real} /usr${path} /usr${real})
    execute_process(COMMAND dpkg-query -S ${name} OUTPUT_VARIABLE holder ERROR_QUIET RESULT_VARIABLE unknown)
    if(NOT unknown)
      break()
    endif()
  endforeach()
  if(unknown)
    message(FATAL_ERROR "no installed package holds ${path}, which the art tool loads")
  endif()
  string(REGEX REPLACE ":? .*" "" holder "${holder}")
  string(REGEX REPLACE ":[a-z0-9]+$" "" holder "${holder}")
  string(FIND "${info}" " ${holder} " plain)
  string(FIND "${info}" " ${holder}:" with_architecture)
  if(plain LESS 0 AND with_architecture LESS 0)
    message(FATAL_ERROR "${path} of the art tool is not listed (its package ${holder})")
  endif()
endforeach()

file(STRINGS /etc/os-release pretty REGEX "^PRETTY_NAME=")
string(REGEX REPLACE "^PRETTY_NAME=\"?([^\"]*)\"?$" "\\1" pretty "${pretty}")
string(FIND "${info}" "\nDebian:         ${pretty}, " at)
if(at LESS 0)
  message(FATAL_ERROR "the Debian row does not name this machine's release, ${pretty}")
endif()

set(stray ${WORK}/build-info-stray.ttf)
file(WRITE ${stray} "not a font from any package")
execute_process(COMMAND ${SCRIPT} 9.9 ${ART_TOOL} font=${stray}
  OUTPUT_QUIET ERROR_VARIABLE errors RESULT_VARIABLE result)
if(result EQUAL 0 OR NOT errors MATCHES "no installed package holds ${stray}")
  message(FATAL_ERROR "a file no package holds was not refused by name: '${errors}'")
endif()
