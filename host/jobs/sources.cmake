# The jobs layer's portable part, which the native fuzz build compiles too:
# the bytes a worker and its supervisor exchange and the records they carry.
set(host_jobs_portable_sources
  ${CMAKE_CURRENT_LIST_DIR}/wire.cpp
  ${CMAKE_CURRENT_LIST_DIR}/answer.cpp)
