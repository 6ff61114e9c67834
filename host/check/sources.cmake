# The checker's portable part, which the native fuzz build compiles too: the
# checks of a gauge's records, over any source of them, and its names.
set(host_check_portable_sources
  ${CMAKE_CURRENT_LIST_DIR}/record_check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gauge_names.cpp)
