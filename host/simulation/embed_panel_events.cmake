# embed_panel_events(<var>): writes panel_events_json.cpp into the current
# binary folder, the panel's event table (panel_events.json beside this file)
# as a string built into the program, and sets <var> to its path. The gauge
# host and its native fuzz build both carry the table this way, so that
# gauge-host.exe runs with nothing beside it.
set(PANEL_EVENTS_JSON_FILE ${CMAKE_CURRENT_LIST_DIR}/panel_events.json)

function(embed_panel_events out)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PANEL_EVENTS_JSON_FILE})
  file(READ ${PANEL_EVENTS_JSON_FILE} PANEL_EVENTS_JSON)
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/panel_events_json.cpp)
  file(CONFIGURE OUTPUT ${generated}
    CONTENT "namespace gauge_host {\nextern const char panel_events_json[] = R\"json(@PANEL_EVENTS_JSON@)json\";\n}\n"
    @ONLY)
  set(${out} ${generated} PARENT_SCOPE)
endfunction()
