# The draw layer's sources, for the gauge host and its native fuzz build
# alike: all of it is portable, the module bitmap format with it.
set(host_draw_portable_sources
  ${CMAKE_CURRENT_LIST_DIR}/element_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/blit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gauge_drawing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/label_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/area_outlines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../../common/dib.cpp)
