cmake_minimum_required(VERSION 3.25)
# The layer test refuses what it should: a copy of host/ with one include
# added to one file, for each case, must fail naming that include; the copy
# as it is must pass.
# Run as: cmake -DHOST_DIR=<source>/host -DWORK=<scratch> -DLAYERS=<host_layers.cmake> -P host_layers_refusals.cmake

# file | the include added | what the failure says ("" : the include is allowed)
set(cases
  "cli/render_verb.cpp|host/loading/loaded_gauge.h|host/cli runs no module code, but includes host/loading/loaded_gauge.h"
  "cli/click_verb.cpp|host/simulation/gauge_session.h|host/cli runs no module code, but includes host/simulation/gauge_session.h"
  "cli/check_verb.cpp|host/check/gauge_check.h|host/cli runs no module code, but includes host/check/gauge_check.h"
  "cli/main.cpp|host/jobs/verb_work.h|host/cli runs no module code, but includes host/jobs/verb_work.h"
  "cli/describe_verb.cpp|host/jobs/gauge_work.h|host/cli runs no module code, but includes host/jobs/gauge_work.h"
  "cli/values_verb.cpp|host/jobs/verb_records.h|"
  "cli/check_verb.cpp|host/simulation/life_calls.h|"
  "cli/check_verb.cpp|host/jobs/stress_records.h|"
  "jobs/render_work.cpp|host/isolation/supervisor.h|host/jobs includes host/isolation"
  "isolation/worker.cpp|host/cli/verbs.h|host/isolation includes host/cli"
  "reports/gauge_json.cpp|host/jobs/job.h|host/reports includes host/jobs")

set(faults "")
set(copy ${WORK}/host)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 file)
  list(GET parts 1 include)
  list(LENGTH parts count)
  set(expected "")
  if(count GREATER 2)
    list(GET parts 2 expected)
  endif()
  file(REMOVE_RECURSE ${WORK})
  file(COPY ${HOST_DIR} DESTINATION ${WORK})
  file(READ ${copy}/${file} text)
  file(WRITE ${copy}/${file} "#include \"${include}\"\n${text}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DHOST_DIR=${copy} -P ${LAYERS}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expected STREQUAL "")
    if(NOT code EQUAL 0)
      list(APPEND faults "${file} including ${include} was refused:\n${out}")
    endif()
  elseif(code EQUAL 0)
    list(APPEND faults "${file} including ${include} passed")
  else()
    string(FIND "${out}" "${copy}/${file}: ${expected}" at)
    if(at EQUAL -1)
      list(APPEND faults "${file} including ${include}: expected \"${expected}\", got:\n${out}")
    endif()
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "host layers: every case refused or allowed as it should be")
