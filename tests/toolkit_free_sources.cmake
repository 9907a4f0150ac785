# Fails when code of the platform layer outside a backend's folder, the conversions, the
# calculation or the window's code includes a toolkit header or names a Qt type: all of it
# must build for any backend.
# cmake -DSOURCE=<project dir> -P toolkit_free_sources.cmake
file(GLOB sources
    ${SOURCE}/platform/*.h ${SOURCE}/platform/*.cpp
    ${SOURCE}/sysutils/*.h ${SOURCE}/sysutils/*.cpp
    ${SOURCE}/calc/*.h ${SOURCE}/calc/*.cpp
    ${SOURCE}/ui/*.h ${SOURCE}/ui/*.cpp
    ${SOURCE}/app/*.cpp)
set(found "")
foreach(source ${sources})
    file(STRINGS ${source} lines
         REGEX "#include <Q|#include <windows|#include <emscripten|[^A-Za-z_]Q[A-Z][A-Za-z]+[ *&]")
    foreach(line ${lines})
        string(APPEND found "${source}: ${line}\n")
    endforeach()
endforeach()
if(found)
    message(FATAL_ERROR "toolkit names outside the backends:\n${found}")
endif()
