# The simulation layer's sources: the portable part (the host model, mouse
# actions, and the stress lives' model, text and shrinking; each build embeds
# the panel's event table itself, see embed_panel_events.cmake), which the
# native fuzz build compiles too, and a gauge in session, which calls module
# code.
set(host_simulation_portable_sources
  ${CMAKE_CURRENT_LIST_DIR}/host_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mouse_actions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/life_calls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/life_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/life_shrink.cpp)
set(host_simulation_windows_sources
  ${CMAKE_CURRENT_LIST_DIR}/gauge_session.cpp)
