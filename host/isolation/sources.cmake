# The isolation layer's portable part, which the native fuzz build compiles
# too: the reader of a worker's answer.
set(host_isolation_portable_sources
  ${CMAKE_CURRENT_LIST_DIR}/answer_reader.cpp)
