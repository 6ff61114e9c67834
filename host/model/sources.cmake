# The model layer's sources, for the gauge host and its native fuzz build
# alike: all of it is portable.
set(host_model_portable_sources
  ${CMAKE_CURRENT_LIST_DIR}/gauge_model.cpp)
