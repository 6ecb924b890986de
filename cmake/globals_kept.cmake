# The guard the tests hold around each test, and the workflow explorer around
# each input, keeps every global the program's headers declare: the generator
# reads every header of the libraries at each build and writes the table of
# their globals, failing on a declaration it cannot read and on a name of the
# not-kept list (tests/support/globals_not_kept.txt) that no header declares.
# It reads every source of the libraries too and fails on a variable a source
# keeps that no header declares, unless tests/support/source_state_not_kept.txt
# names it with the reason it carries nothing from one command to the next.
# Defines velmor_globals_kept_generator and the library velmor_globals_kept,
# the table written into the calling folder's build folder.
set(VELMOR_PRODUCT_FOLDERS platform ${VELMOR_ENGINES})

function(velmor_globals_kept_library)
    set(_support ${PROJECT_SOURCE_DIR}/tests/support)
    add_executable(velmor_globals_kept_generator ${_support}/globals_kept_generator.cpp)
    target_include_directories(velmor_globals_kept_generator PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    set(_product_file_patterns)
    foreach(_folder ${VELMOR_PRODUCT_FOLDERS})
        list(APPEND _product_file_patterns ${PROJECT_SOURCE_DIR}/${_folder}/*.h
                                           ${PROJECT_SOURCE_DIR}/${_folder}/*.cpp)
    endforeach()
    file(GLOB_RECURSE _product_files CONFIGURE_DEPENDS ${_product_file_patterns})
    set(_globals_table ${CMAKE_CURRENT_BINARY_DIR}/globals_kept_table.cpp)
    set(_globals_not_kept ${_support}/globals_not_kept.txt)
    set(_source_state_not_kept ${_support}/source_state_not_kept.txt)
    add_custom_command(OUTPUT ${_globals_table}
        COMMAND velmor_globals_kept_generator ${PROJECT_SOURCE_DIR} ${_globals_table}
                ${_globals_not_kept} ${_source_state_not_kept} ${VELMOR_PRODUCT_FOLDERS}
        DEPENDS velmor_globals_kept_generator ${_product_files} ${_globals_not_kept}
                ${_source_state_not_kept}
        COMMENT "Listing every global the program's headers declare" VERBATIM)
    add_library(velmor_globals_kept STATIC ${_support}/globals_kept.cpp ${_globals_table})
    target_link_libraries(velmor_globals_kept PUBLIC velmor_app GTest::gtest)
    target_include_directories(velmor_globals_kept PUBLIC ${PROJECT_SOURCE_DIR}/tests)
endfunction()
