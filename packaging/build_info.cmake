# Included by make_dist.cmake: writes BUILDINFO.txt into the stage, what built
# the release (build_info.sh), and adds it to the files packed and summed.
#   -DCOMPILER -DLINKER -DART_TOOL -DFONTS=<list> -DWINE
execute_process(
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/build_info.sh ${VERSION} ${COMPILER} ${LINKER} ${ART_TOOL} ${WINE} ${FONTS}
  OUTPUT_FILE ${stage}/BUILDINFO.txt ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "could not say what built the release: ${errors}")
endif()
list(APPEND files BUILDINFO.txt)
