# Run after a test program is built (cmake -P): lists its GoogleTest suites
# and writes OUTPUT, a CTest file that runs each suite in a process of its
# own, named <NAME>.<suite>, labelled LABELS, its results written as XML into
# RESULTS for scripts/gtest_totals.sh.
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
                OUTPUT_VARIABLE _listing RESULT_VARIABLE _result)
if(NOT _result EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${_result})")
endif()
string(REPLACE "\n" ";" _lines "${_listing}")
set(_tests "")
foreach(_line IN LISTS _lines)
    # A suite's line begins at the left margin and ends its name with a dot;
    # its tests are the indented lines below it.
    if(_line MATCHES "^([^ #][^ ]*)\\.")
        set(_suite "${CMAKE_MATCH_1}")
        set(_test "${NAME}.${_suite}")
        string(REPLACE "/" "_" _xml "${_test}")
        string(APPEND _tests
               "add_test([=[${_test}]=] [=[${PROGRAM}]=] [=[--gtest_filter=${_suite}.*]=] "
               "[=[--gtest_output=xml:${RESULTS}/${_xml}.xml]=])\n"
               "set_tests_properties([=[${_test}]=] PROPERTIES LABELS [=[${LABELS}]=])\n")
    endif()
endforeach()
if(_tests STREQUAL "")
    message(FATAL_ERROR "${PROGRAM} lists no test suite")
endif()
file(WRITE "${OUTPUT}" "${_tests}")
