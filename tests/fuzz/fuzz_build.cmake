# The gauge host's fuzz targets: a native build of tests/fuzz (clang,
# libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) as an external
# project, seeds made from the built modules, and one CTest entry per target
# running a fixed number of inputs. `make fuzz` runs them for longer.
include(ExternalProject)

set(FUZZ_BINARY_DIR ${CMAKE_BINARY_DIR}/fuzz)
set(FUZZ_TARGETS bitmap_decoder module_reader gauge_drawing verb_options event_table life_text answer_reader
    worker_records)
set(fuzz_byproducts ${FUZZ_BINARY_DIR}/fuzz_seeds)
foreach(target ${FUZZ_TARGETS})
  list(APPEND fuzz_byproducts ${FUZZ_BINARY_DIR}/fuzz_${target})
endforeach()
ExternalProject_Add(host_fuzz_targets
  SOURCE_DIR ${PROJECT_SOURCE_DIR}/tests/fuzz
  BINARY_DIR ${FUZZ_BINARY_DIR}
  PREFIX ${CMAKE_BINARY_DIR}/fuzz-project
  # A build for this machine with clang: none of the cross toolchain's settings.
  CMAKE_ARGS -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${fuzz_byproducts}
  USES_TERMINAL_BUILD ON)

# Seeds: every shipped module and every fixture module, and the event table.
set(seed_modules ${PANEL_MODULES} kel_fixture kel_fixture_variant kel_drawing kel_drawing_broken
    ${BROKEN_MODULES} ${UNBOUNDED_MODULES})
set(seed_files "")
foreach(module ${seed_modules})
  list(APPEND seed_files $<TARGET_FILE:${module}>)
endforeach()
add_test(NAME fuzz_seeds
  COMMAND ${FUZZ_BINARY_DIR}/fuzz_seeds ${FUZZ_BINARY_DIR}/seeds
          ${PROJECT_SOURCE_DIR}/host/simulation/panel_events.json ${seed_files})
set_tests_properties(fuzz_seeds PROPERTIES FIXTURES_SETUP fuzz_seeds)

foreach(target ${FUZZ_TARGETS})
  add_test(NAME fuzz_${target}
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/run_fuzz_target.sh short ${FUZZ_BINARY_DIR} ${target})
  set_tests_properties(fuzz_${target} PROPERTIES FIXTURES_REQUIRED fuzz_seeds TIMEOUT 600)
endforeach()
