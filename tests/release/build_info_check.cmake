# What packaging/build_info.sh says built a release: every row names an
# installed package and its version, the Debian row is this machine's release,
# and a file that no package holds is refused, named.
#   -DSCRIPT -DCOMPILER -DLINKER -DART_TOOL -DFONTS=<list> -DWORK
execute_process(COMMAND ${SCRIPT} 9.9 ${COMPILER} ${LINKER} ${ART_TOOL} wine ${FONTS}
  OUTPUT_VARIABLE info ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "build_info.sh failed: ${errors}")
endif()
message("${info}")

foreach(row compiler binutils mingw-w64 librsvg cairo libimagequant font Wine)
  # "row: package[:arch] version", the version starting with a digit.
  if(NOT info MATCHES "\n${row}: +[a-z0-9][a-z0-9.+-]*(:[a-z0-9]+)? [0-9][^ \n]*")
    message(FATAL_ERROR "no package and version in the ${row} row")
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
execute_process(COMMAND ${SCRIPT} 9.9 ${COMPILER} ${LINKER} ${ART_TOOL} wine ${stray}
  OUTPUT_QUIET ERROR_VARIABLE errors RESULT_VARIABLE result)
if(result EQUAL 0 OR NOT errors MATCHES "no installed package holds ${stray}")
  message(FATAL_ERROR "a file no package holds was not refused by name: '${errors}'")
endif()
