# Checks that every #include of the libraries points down the layer order.
#
#   cmake -DROOT=<tree> -DLAYERS="platform;state;...;app" -P check_layers.cmake
#
# LAYERS lists folders from the bottom up. A file belongs to the longest
# folder of the list that contains it, and so does an included header named
# from the tree's root ("data/scan_file.h"). A file may include headers of its
# own layer and of the layers before it; an include of a later layer is
# reported with the file, its line and the header, and the check fails.
# Files outside every listed folder (tests, benchmarks) are not checked.
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED ROOT OR NOT DEFINED LAYERS)
    message(FATAL_ERROR "usage: cmake -DROOT=<tree> -DLAYERS=<a;b;...> -P check_layers.cmake")
endif()

# The rank of the longest layer folder that holds path, or -1.
function(layer_rank path out)
    set(_best -1)
    set(_best_length -1)
    set(_rank 0)
    foreach(_layer ${LAYERS})
        string(LENGTH "${_layer}/" _length)
        string(SUBSTRING "${path}" 0 ${_length} _head)
        if(_head STREQUAL "${_layer}/" AND _length GREATER _best_length)
            set(_best ${_rank})
            set(_best_length ${_length})
        endif()
        math(EXPR _rank "${_rank} + 1")
    endforeach()
    set(${out} ${_best} PARENT_SCOPE)
endfunction()

set(_failures 0)
foreach(_layer ${LAYERS})
    file(GLOB_RECURSE _files RELATIVE "${ROOT}" "${ROOT}/${_layer}/*.h" "${ROOT}/${_layer}/*.cpp")
    foreach(_file ${_files})
        layer_rank("${_file}" _own)
        list(GET LAYERS ${_own} _own_layer)
        if(NOT _own_layer STREQUAL _layer)
            continue()  # checked with its own, longer layer folder
        endif()
        file(STRINGS "${ROOT}/${_file}" _lines)
        set(_line_number 0)
        foreach(_line IN LISTS _lines)
            math(EXPR _line_number "${_line_number} + 1")
            if(NOT _line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
                continue()
            endif()
            set(_header "${CMAKE_MATCH_1}")
            layer_rank("${_header}" _included)
            if(_included GREATER _own)
                list(GET LAYERS ${_included} _included_layer)
                message(NOTICE "layer violation: ${_file}:${_line_number} includes \"${_header}\" "
                               "(${_own_layer} may not include ${_included_layer})")
                math(EXPR _failures "${_failures} + 1")
            endif()
        endforeach()
    endforeach()
endforeach()

if(_failures GREATER 0)
    message(FATAL_ERROR "${_failures} include(s) point up the layer order: ${LAYERS}")
endif()
message(STATUS "every include points down the layer order: ${LAYERS}")
