# The reports layer's portable part, which the native fuzz build compiles
# too: the pictures of a worker's answer.
set(host_reports_portable_sources
  ${CMAKE_CURRENT_LIST_DIR}/picture_record.cpp)
