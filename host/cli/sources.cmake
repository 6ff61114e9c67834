# The verbs' option parsing is portable: the native fuzz build compiles it too.
# The wildcards of module arguments are expanded portably too, and the
# run's plan made from both; the findings a run allows are read portably.
set(host_cli_portable_sources ${CMAKE_CURRENT_LIST_DIR}/verb_options.cpp ${CMAKE_CURRENT_LIST_DIR}/module_patterns.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_plan.cpp ${CMAKE_CURRENT_LIST_DIR}/allowed_findings.cpp)
