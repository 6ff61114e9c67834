# The base layer's sources: the portable part, which the native fuzz build
# compiles too, and the Windows part: error codes in words, paths as the
# machine knows them.
set(host_base_portable_sources
  ${CMAKE_CURRENT_LIST_DIR}/hex_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/path_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/printable_text.cpp)
set(host_base_windows_sources
  ${CMAKE_CURRENT_LIST_DIR}/windows_error.cpp
  ${CMAKE_CURRENT_LIST_DIR}/machine_path.cpp)
