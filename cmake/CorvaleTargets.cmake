# One place for the warning set, the sanitizer flags and the layering rule of the libraries.

function(corvale_apply_options target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
        -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough)
    if(CORVALE_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    if(CORVALE_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
            -fno-sanitize-recover=undefined)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
    if(CORVALE_DEVELOPMENT)
        target_compile_definitions(${target} PUBLIC TARN_DEVELOPMENT=1)
    endif()
endfunction()

# corvale_library(NAME <name> LAYER <folder> DEPS <libraries below it>)
# The layer's folder becomes the library; it may include only its own headers and those of DEPS.
function(corvale_library name)
    cmake_parse_arguments(ARG "" "" "DEPS;PUBLIC_LIBS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} ${ARG_PUBLIC_LIBS})
    corvale_apply_options(${name})
    set_property(GLOBAL APPEND PROPERTY CORVALE_LAYERS "${name}:${CMAKE_CURRENT_SOURCE_DIR}:${ARG_DEPS}")
endfunction()
