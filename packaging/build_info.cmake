# Included by make_dist.cmake: writes BUILDINFO.txt into the stage, what built
# the release (build_info.sh), and adds it to the files packed and summed.
# Every file named here went into the release's bytes: the cross compiler
# with its own compiler proper and runtime libraries, binutils, the mingw-w64
# runtime, the header-only libraries the gauge host is built with, the art
# tool's native compiler, its fonts (the art tool's shared libraries are
# found by build_info.sh itself), Wine that the preview and the notes are made
# under, and the tools that write and pack the rest.
#   -DCOMPILER -DLINKER -DRC_COMPILER -DART_TOOL -DART_CACHE -DFONTS=<list>
#   -DHEADERS=<ROLE=FILE list> -DWINE -DZIP -DNODE
function(compiler_files role compiler out)
  set(files ${${out}} "${role}=${compiler}")
  foreach(query -print-prog-name=cc1plus -print-file-name=libstdc++.a -print-file-name=libgcc.a)
    execute_process(COMMAND ${compiler} ${query} OUTPUT_VARIABLE file OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE failed)
    # A bare name back means the compiler has no such file; only real paths count.
    if(NOT failed AND IS_ABSOLUTE "${file}" AND EXISTS "${file}")
      list(APPEND files "${role}=${file}")
    endif()
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

set(build_files)
compiler_files(compiler ${COMPILER} build_files)
execute_process(COMMAND ${COMPILER} -print-file-name=libkernel32.a OUTPUT_VARIABLE kernel32
                OUTPUT_STRIP_TRAILING_WHITESPACE)
find_program(rc_path ${RC_COMPILER} REQUIRED)
list(APPEND build_files "binutils=${LINKER}" "binutils=${rc_path}" "mingw-w64=${kernel32}")
list(APPEND build_files ${HEADERS})

# The art tool is built by a project of its own, for this machine.
file(STRINGS ${ART_CACHE} art_compiler REGEX "^CMAKE_CXX_COMPILER:FILEPATH=")
string(REGEX REPLACE "^[^=]*=" "" art_compiler "${art_compiler}")
if(NOT art_compiler)
  message(FATAL_ERROR "${ART_CACHE} does not name the art tool's compiler (build it first: make)")
endif()
compiler_files("art compiler" ${art_compiler} build_files)
foreach(font ${FONTS})
  list(APPEND build_files "font=${font}")
endforeach()

find_program(wine_path ${WINE} REQUIRED)
list(APPEND build_files "Wine=${wine_path}")
# Its 32-bit part, which runs the gauge host.
file(GLOB wine_kernel32 /usr/lib/wine/i386-windows/kernel32.dll /usr/lib/*/wine/i386-windows/kernel32.dll)
foreach(file ${wine_kernel32})
  list(APPEND build_files "Wine=${file}")
endforeach()
list(APPEND build_files "zip=${ZIP}" "Node.js=${NODE}" "CMake=${CMAKE_COMMAND}")

execute_process(
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/build_info.sh ${VERSION} ${ART_TOOL} ${build_files}
  OUTPUT_FILE ${stage}/BUILDINFO.txt ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "could not say what built the release: ${errors}")
endif()
list(APPEND files BUILDINFO.txt)
