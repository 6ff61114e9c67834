cmake_minimum_required(VERSION 3.25)
# Fails when a file of one gauge-host layer includes a header of a layer that
# stands above it: data flows one way, from the base up to the command line.
# And the command line runs no module code: its verbs hand each module to a
# job (isolation/module_jobs.h) and read the records it answers.
# Run as: cmake -DHOST_DIR=<source>/host -P host_layers.cmake
set(layers base output model draw loading simulation check reports jobs isolation cli)
# Which lower layers each layer may use (itself always).
set(uses_base "")
set(uses_output base)
set(uses_model base)
set(uses_draw base model)
set(uses_loading base model)
set(uses_simulation base model draw loading)
set(uses_check base model draw loading simulation)
set(uses_reports base output model draw loading simulation check)
set(uses_jobs base output model draw loading simulation check reports)
set(uses_isolation base output model draw loading simulation check reports jobs)
set(uses_cli base output model draw loading simulation check reports jobs isolation)

# What host/cli/ may not include, directly: the headers whose functions load
# a module or call into its code. All of loading/ (the loader, the mapped
# image and the service table), the session that drives a loaded gauge, the
# checker's drive through a module's life, and all of jobs/ but the records
# a worker is sent and answers (data and their codec, running no code).
set(module_code_folders loading jobs)
set(module_code_headers simulation/gauge_session.h check/gauge_check.h check/gauge_drive.h)
set(cli_reaches_in_jobs jobs/job.h jobs/answer.h jobs/codec.h jobs/wire.h jobs/usage_error.h jobs/verb_records.h
    jobs/stress_records.h)

set(faults "")
foreach(layer ${layers})
  file(GLOB_RECURSE sources "${HOST_DIR}/${layer}/*.h" "${HOST_DIR}/${layer}/*.cpp")
  if(NOT sources)
    list(APPEND faults "host/${layer} holds no sources")
  endif()
  foreach(source ${sources})
    file(STRINGS ${source} includes REGEX "^#include \"host/")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"host/([a-z_]+)/.*" "\\1" used "${line}")
      string(REGEX REPLACE "^#include \"host/([^\"]+)\".*" "\\1" header "${line}")
      if(used STREQUAL line)
        list(APPEND faults "${source}: ${line} names no layer folder")
      elseif(NOT used STREQUAL layer AND NOT used IN_LIST uses_${layer})
        list(APPEND faults "${source}: host/${layer} includes host/${used}")
      elseif(layer STREQUAL "cli" AND (header IN_LIST module_code_headers OR
                                       (used IN_LIST module_code_folders AND NOT header IN_LIST cli_reaches_in_jobs)))
        list(APPEND faults "${source}: host/cli runs no module code, but includes host/${header}")
      endif()
    endforeach()
  endforeach()
endforeach()
foreach(header ${module_code_headers} ${cli_reaches_in_jobs})
  if(NOT EXISTS "${HOST_DIR}/${header}")
    list(APPEND faults "host/${header}, named by this test, does not exist")
  endif()
endforeach()
file(GLOB top_level "${HOST_DIR}/*.h" "${HOST_DIR}/*.cpp")
foreach(file ${top_level})
  list(APPEND faults "${file} lies outside every layer folder")
endforeach()

if(faults)
  # Each a line of its own, as written (a fatal error's text is wrapped).
  foreach(fault ${faults})
    message(NOTICE "${fault}")
  endforeach()
  list(LENGTH faults count)
  message(FATAL_ERROR "host layers: ${count} faults")
endif()
message(STATUS "host layers: every include points down, and the command line runs no module code")
