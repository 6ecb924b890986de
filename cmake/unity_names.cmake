# The check that no two sources of one target define the same file-local name
# (scripts/check_unity_names.py). Any two sources of a target may share a
# batch, so the check reads each target's sources as one: the sources a
# target compiles in batches are listed, one file per target, in
# <build>/unity_sources, when the whole project has been configured.

# Every build-system target of the folder and of the folders below it.
function(velmor_targets_below folder out)
    get_property(_targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(_folders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    foreach(_folder ${_folders})
        velmor_targets_below(${_folder} _below)
        list(APPEND _targets ${_below})
    endforeach()
    set(${out} ${_targets} PARENT_SCOPE)
endfunction()

# Writes the list of each target with two or more sources of the project that
# may share a batch (those not compiled apart), and returns the lists written.
function(velmor_write_unity_source_lists out)
    set(_folder ${PROJECT_BINARY_DIR}/unity_sources)
    file(REMOVE_RECURSE ${_folder})
    velmor_targets_below(${PROJECT_SOURCE_DIR} _targets)
    set(_lists)
    foreach(_target ${_targets})
        get_target_property(_type ${_target} TYPE)
        if(NOT _type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
            continue()
        endif()
        get_target_property(_sources ${_target} SOURCES)
        get_target_property(_source_dir ${_target} SOURCE_DIR)
        set(_batched)
        foreach(_source ${_sources})
            get_filename_component(_path ${_source} ABSOLUTE BASE_DIR ${_source_dir})
            if(NOT _path MATCHES "\\.(cpp|cc|cxx)$" OR NOT _path MATCHES "^${PROJECT_SOURCE_DIR}/")
                continue()
            endif()
            get_source_file_property(_apart ${_source} TARGET_DIRECTORY ${_target}
                                     SKIP_UNITY_BUILD_INCLUSION)
            if(NOT _apart)
                list(APPEND _batched ${_path})
            endif()
        endforeach()
        list(LENGTH _batched _count)
        if(_count GREATER 1)
            list(JOIN _batched "\n" _text)
            file(WRITE ${_folder}/${_target}.txt "${_target}\n${_text}\n")
            list(APPEND _lists ${_folder}/${_target}.txt)
        endif()
    endforeach()
    set(${out} ${_lists} PARENT_SCOPE)
endfunction()

# Registers the check on the project's targets (the names the project's
# headers declare read too), and on a fixture of sources that define the same
# names file-locally, a class and a macro twice, bring in a namespace whose
# function another source defines, define file-locally a name that a header
# another includes declares, and name a type alias twice apart: there the
# check must name each and fail (and name no file-local name beside a
# header's of another namespace), and a check that named them but exited with
# success must be refused.
function(velmor_add_unity_name_checks)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    set(_check ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/check_unity_names.py)
    velmor_write_unity_source_lists(_lists)
    add_test(NAME Unity.NoTwoSourcesOfATargetShareAFileLocalName
             COMMAND ${_check} --headers ${PROJECT_SOURCE_DIR} ${_lists})
    set(_fixture ${PROJECT_SOURCE_DIR}/tests/unity/fixture)
    set(_fixture_list ${PROJECT_BINARY_DIR}/unity_fixture_sources.txt)
    set(_fixture_sources)
    foreach(_source first second third fourth fifth)
        string(APPEND _fixture_sources "${_fixture}/${_source}.cpp\n")
    endforeach()
    file(WRITE ${_fixture_list} "clashing_target\n${_fixture_sources}")
    list(APPEND _check --headers ${_fixture})
    set(_expect ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/expect_named_failure.py
                ${_fixture}/clashes.txt)
    add_test(NAME Unity.AClashIsNamedAndFails COMMAND ${_expect} ${_check} ${_fixture_list})
    # The same check's words with its exit status replaced by success.
    add_test(NAME Unity.AClashNamedWithSuccessIsRefused
             COMMAND ${_expect} sh -c "\"$@\"; exit 0" check ${_check} ${_fixture_list})
    set_tests_properties(Unity.AClashNamedWithSuccessIsRefused PROPERTIES PASS_REGULAR_EXPRESSION
        "the check exited with status 0 although it had a fault to name")
    # The table of made pairs, each a form the check reads (a later
    # declarator, a return type with parentheses in angle brackets, a
    # file-local name of an inner namespace, a using-declaration or a
    # "using enum" beside a header's name, a macro another source tests),
    # built apart and as one batch in both orders: each pair whose batch
    # fails or computes otherwise is named in its own words, and the
    # harmless pair is named by nothing.
    add_test(NAME Unity.MadePairsBuiltApartAndBatchedAgreeWithTheCheck
             COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/compare_made_pairs.py
                     ${CMAKE_CXX_COMPILER} ${PROJECT_SOURCE_DIR}/tests/unity/pairs)
    set_tests_properties(Unity.NoTwoSourcesOfATargetShareAFileLocalName
                         Unity.AClashIsNamedAndFails Unity.AClashNamedWithSuccessIsRefused
                         Unity.MadePairsBuiltApartAndBatchedAgreeWithTheCheck
                         PROPERTIES LABELS unity)
endfunction()
