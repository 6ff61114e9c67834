# The base layer's sources, for the gauge host and its native fuzz build
# alike: all of it is portable.
set(host_base_portable_sources
  ${CMAKE_CURRENT_LIST_DIR}/hex_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/path_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/printable_text.cpp)
