# One ctest entry per GoogleTest suite instead of one per test: each entry runs the test program once
# with --gtest_filter=SUITE.*, so a run pays one program start per suite. The entries are written
# after every link of the program (from its --gtest_list_tests) and read by ctest at start.
#
# In CMakeLists.txt:  include(cmake/SuiteTests.cmake)
#                     faunix_suite_tests(TARGET [LABELS label...] [TIMEOUT_FACTOR N])
# As a script (the link step runs it):  cmake -DPROGRAM=... -DOUTPUT=... -DWORKING_DIRECTORY=...
#                                             [-DLABELS=...] [-DTIMEOUT_FACTOR=N] -P cmake/SuiteTests.cmake
#
# A suite's time limit grows with its number of tests (120 s each, at least 240 s, at most 1800 s:
# on a CI machine of two cores a journey through the scenes takes up to 100 s under the
# sanitizers, beside another suite), all times TIMEOUT_FACTOR (1 unless given: a slower build,
# such as ThreadSanitizer's, gives more), and its COST is its number of tests, so on a clean tree
# ctest starts the big suites first.

if(CMAKE_SCRIPT_MODE_FILE)
  execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
    WORKING_DIRECTORY "${WORKING_DIRECTORY}"
    OUTPUT_VARIABLE listing RESULT_VARIABLE status ERROR_VARIABLE errors TIMEOUT 120)
  if(NOT status EQUAL 0)
    file(REMOVE "${OUTPUT}")
    message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${status}):\n${errors}${listing}")
  endif()
  # Drop the "# GetParam() = ..." notes: parameter texts may hold list separators or brackets.
  string(REGEX REPLACE "  #[^\n]*" "" listing "${listing}")
  string(REGEX REPLACE "[][;\\]" "_" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites)
  set(suite "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
      set(suite "${CMAKE_MATCH_1}")
      list(APPEND suites "${suite}")
      set(count_${suite} 0)
    elseif(line MATCHES "^  ([^ ]+)" AND suite)
      if(NOT CMAKE_MATCH_1 MATCHES "^DISABLED_")
        math(EXPR count_${suite} "${count_${suite}} + 1")
      endif()
    endif()
  endforeach()
  set(script "# Written by cmake/SuiteTests.cmake from ${PROGRAM} --gtest_list_tests.\n")
  foreach(suite IN LISTS suites)
    if(count_${suite} EQUAL 0 OR suite MATCHES "^DISABLED_")
      continue()
    endif()
    math(EXPR timeout "${count_${suite}} * 120")
    if(timeout LESS 240)
      set(timeout 240)
    elseif(timeout GREATER 1800)
      set(timeout 1800)
    endif()
    if(TIMEOUT_FACTOR)
      math(EXPR timeout "${timeout} * ${TIMEOUT_FACTOR}")
    endif()
    string(APPEND script
      "add_test([=[${suite}]=] [=[${PROGRAM}]=] [=[--gtest_filter=${suite}.*]=])\n"
      "set_tests_properties([=[${suite}]=] PROPERTIES WORKING_DIRECTORY [=[${WORKING_DIRECTORY}]=]"
      " TIMEOUT ${timeout} COST ${count_${suite}}")
    if(LABELS)
      string(APPEND script " LABELS [=[${LABELS}]=]")
    endif()
    string(APPEND script ")\n")
  endforeach()
  file(WRITE "${OUTPUT}.new" "${script}")
  file(RENAME "${OUTPUT}.new" "${OUTPUT}")
  return()
endif()

set(FAUNIX_SUITE_TESTS_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(faunix_suite_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TIMEOUT_FACTOR" "LABELS")
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> -DOUTPUT=${output}
      -DWORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR} "-DLABELS=${arg_LABELS}" "-DTIMEOUT_FACTOR=${arg_TIMEOUT_FACTOR}"
      -P ${FAUNIX_SUITE_TESTS_SCRIPT}
    BYPRODUCTS ${output}
    VERBATIM)
  # ctest reads the entries if the program has been built; before that it lists none of them.
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake
    "if(EXISTS [=[${output}]=])\n  include([=[${output}]=])\nelse()\n"
    "  add_test([=[${target}_NOT_BUILT]=] [=[${target}_NOT_BUILT]=])\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
endfunction()
