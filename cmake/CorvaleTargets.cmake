# One place for the warning set, the sanitizer flags and the layering rule of the libraries.

function(corvale_apply_options target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
        -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)
    if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # In a unity build every source but the first reads as an included file, for which g++ warns
        # about types with linkage that use file-local ones: not a fault when the file is a source.
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
    if(CORVALE_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    if(CORVALE_SANITIZE OR CORVALE_FUZZ)
        set(sanitizers address,undefined)
        if(CORVALE_FUZZ)
            # Coverage for the fuzzer in every library and program; the fuzz targets link the fuzzer's
            # main, the test programs the sanitizers' empty coverage hooks.
            set(sanitizers fuzzer-no-link,${sanitizers})
        endif()
        target_compile_options(${target} PRIVATE -fsanitize=${sanitizers} -fno-omit-frame-pointer
            -fno-sanitize-recover=undefined)
        if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
            # clang's function-type check together with the fuzzer's coverage tables makes its
            # assembler fail on large units ("Cannot represent a difference across sections").
            target_compile_options(${target} PRIVATE -fno-sanitize=function)
        endif()
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
    if(CORVALE_DEVELOPMENT)
        target_compile_definitions(${target} PUBLIC TARN_DEVELOPMENT=1)
    endif()
endfunction()

# Most of a source's compile time goes into the JSON library and the standard headers: one target
# precompiles them and every library and program reuses that header (the compile options must match,
# so they all take the same corvale_apply_options).
set(corvale_precompiled_headers <nlohmann/json.hpp> <algorithm> <functional> <map> <memory> <optional> <string>
    <unordered_map> <vector>)

function(corvale_add_shared_precompiled_header)
    if(NOT CORVALE_PRECOMPILE)
        return()
    endif()
    file(WRITE ${PROJECT_BINARY_DIR}/corvale_pch.cpp "// The shared precompiled header's own unit.\n")
    add_library(corvale_pch STATIC ${PROJECT_BINARY_DIR}/corvale_pch.cpp)
    target_link_libraries(corvale_pch PUBLIC nlohmann_json::nlohmann_json)
    corvale_apply_options(corvale_pch)
    target_precompile_headers(corvale_pch PRIVATE ${corvale_precompiled_headers})
endfunction()

function(corvale_precompile target)
    if(CORVALE_PRECOMPILE)
        target_precompile_headers(${target} REUSE_FROM corvale_pch)
    endif()
endfunction()

# Test code runs each of its lines a few times: unoptimised it compiles in about half the time (in
# 40% with clang's sanitizers), while the libraries it drives keep the build's optimisation. Its own
# precompiled header, with the test framework, is built with the same options.
function(corvale_add_test_precompiled_header)
    if(NOT CORVALE_PRECOMPILE)
        return()
    endif()
    file(WRITE ${PROJECT_BINARY_DIR}/corvale_test_pch.cpp "// The tests' precompiled header's own unit.\n")
    add_library(corvale_test_pch STATIC ${PROJECT_BINARY_DIR}/corvale_test_pch.cpp)
    target_link_libraries(corvale_test_pch PUBLIC nlohmann_json::nlohmann_json GTest::gtest)
    corvale_apply_test_options(corvale_test_pch)
    target_precompile_headers(corvale_test_pch PRIVATE ${corvale_precompiled_headers} <gtest/gtest.h>)
endfunction()

function(corvale_apply_test_options target)
    corvale_apply_options(${target})
    target_compile_options(${target} PRIVATE -O0)
endfunction()

function(corvale_test_precompile target)
    if(CORVALE_PRECOMPILE)
        target_precompile_headers(${target} REUSE_FROM corvale_test_pch)
    endif()
endfunction()

# corvale_library(<name> [FLAT] DEPS <libraries below it> [PUBLIC_LIBS <others>])
# The folder's sources become the library (FLAT: only the folder's own files, not its subfolders,
# which are libraries of their own); it may include only its own headers and those of DEPS.
function(corvale_library name)
    cmake_parse_arguments(ARG "FLAT" "" "DEPS;PUBLIC_LIBS" ${ARGN})
    string(REPLACE ";" "," deps_text "${ARG_DEPS}")
    if(ARG_FLAT)
        file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    else()
        file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    endif()
    if(NOT sources)
        # A folder whose first sources have not landed yet.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${name} INTERFACE ${ARG_DEPS} ${ARG_PUBLIC_LIBS})
        set_property(GLOBAL APPEND PROPERTY CORVALE_LAYERS "${name}:${CMAKE_CURRENT_SOURCE_DIR}:${deps_text}")
        return()
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} ${ARG_PUBLIC_LIBS})
    corvale_apply_options(${name})
    corvale_precompile(${name})
    set_property(GLOBAL APPEND PROPERTY CORVALE_LAYERS "${name}:${CMAKE_CURRENT_SOURCE_DIR}:${deps_text}")
endfunction()

# Adds the test "layering": a library's sources may include only headers of its own folder and of
# the libraries it depends on (directly or through them).
function(corvale_add_layering_test)
    get_property(layers GLOBAL PROPERTY CORVALE_LAYERS)
    set(rules "")
    foreach(entry IN LISTS layers)
        string(REPLACE ":" ";" parts "${entry}")
        list(GET parts 0 name)
        list(GET parts 1 folder)
        set(deps "")
        list(LENGTH parts count)
        if(count GREATER 2)
            list(GET parts 2 deps)
            string(REPLACE "," ";" deps "${deps}")
        endif()
        set(folder_of_${name} "${folder}")
        set(deps_of_${name} "${deps}")
        list(APPEND names ${name})
    endforeach()
    foreach(name IN LISTS names)
        # Transitive closure of the dependencies.
        set(closure "")
        set(pending ${deps_of_${name}})
        while(pending)
            list(POP_FRONT pending dep)
            if(NOT dep IN_LIST closure)
                list(APPEND closure ${dep})
                list(APPEND pending ${deps_of_${dep}})
            endif()
        endwhile()
        file(RELATIVE_PATH own "${PROJECT_SOURCE_DIR}/src" "${folder_of_${name}}")
        set(allowed "${own}")
        foreach(dep IN LISTS closure)
            file(RELATIVE_PATH dep_folder "${PROJECT_SOURCE_DIR}/src" "${folder_of_${dep}}")
            list(APPEND allowed "${dep_folder}")
        endforeach()
        string(REPLACE ";" "," allowed_text "${allowed}")
        string(APPEND rules "${folder_of_${name}}|${allowed_text}\n")
    endforeach()
    file(WRITE "${PROJECT_BINARY_DIR}/layering-rules.txt" "${rules}")
    add_test(NAME layering COMMAND ${CMAKE_COMMAND} -DRULES=${PROJECT_BINARY_DIR}/layering-rules.txt
        -DSOURCE_ROOT=${PROJECT_SOURCE_DIR}/src -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayering.cmake)
endfunction()
