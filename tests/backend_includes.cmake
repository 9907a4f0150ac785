# Fails when a backend includes a header of the project that platform/backend.h does not
# allow it: a backend is only toolkit calls behind that contract, so that it builds alone
# and the layer's other headers can change without it. Its own folder's headers are its own.
# cmake -DSOURCE=<project dir> -P backend_includes.cmake
cmake_minimum_required(VERSION 3.25)

set(allowed
    platform/backend.h
    platform/display_list.h
    platform/keep_on_screen.h
    platform/overloaded.h
    platform/program_font.h
    platform/types.h
    sysutils/resources.h)
# The project's top folders: a header named through one of them is the project's, however
# it is quoted.
file(GLOB entries RELATIVE ${SOURCE} ${SOURCE}/*)
set(project_folders "")
foreach(entry ${entries})
    if(IS_DIRECTORY ${SOURCE}/${entry} AND NOT entry MATCHES "^(\\.|build)")
        list(APPEND project_folders ${entry})
    endif()
endforeach()
list(JOIN project_folders "|" project_folders)

file(GLOB backends LIST_DIRECTORIES true ${SOURCE}/platform/*)
set(found "")
foreach(backend ${backends})
    if(NOT IS_DIRECTORY ${backend})
        continue()
    endif()
    file(RELATIVE_PATH own ${SOURCE} ${backend})
    file(GLOB_RECURSE sources ${backend}/*.h ${backend}/*.cpp)
    foreach(source ${sources})
        file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include")
        foreach(line ${lines})
            if(NOT line MATCHES "#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
                continue()
            endif()
            set(quote "${CMAKE_MATCH_1}")
            set(header "${CMAKE_MATCH_2}")
            # A system's or toolkit's header is in angle brackets and in none of our folders.
            if(quote STREQUAL "<" AND NOT header MATCHES "^(${project_folders})/")
                continue()
            endif()
            if(header IN_LIST allowed OR header MATCHES "^${own}/[^/]+$")
                continue()
            endif()
            string(APPEND found "${source}: ${line}\n")
        endforeach()
    endforeach()
endforeach()
if(found)
    message(FATAL_ERROR "headers a backend may not include (platform/backend.h):\n${found}")
endif()
