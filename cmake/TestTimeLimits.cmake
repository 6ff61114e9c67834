# Every CTest entry has a time limit, so that a test that hangs (a Wine
# process waiting on a dialog, a child that never exits) fails instead of
# holding the run. A folder that adds tests calls test_time_limits() once;
# when CMake is done with the folder, each of its tests that sets no
# TIMEOUT of its own gets DEFAULT_TEST_TIME_LIMIT seconds.
set(DEFAULT_TEST_TIME_LIMIT 300)

function(give_tests_the_default_time_limit)
  get_directory_property(tests TESTS)
  foreach(test ${tests})
    get_test_property(${test} TIMEOUT limit)
    if(NOT limit)
      set_tests_properties(${test} PROPERTIES TIMEOUT ${DEFAULT_TEST_TIME_LIMIT})
    endif()
  endforeach()
endfunction()

macro(test_time_limits)
  cmake_language(DEFER CALL give_tests_the_default_time_limit)
endmacro()
