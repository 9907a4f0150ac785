# Fails when a header of the platform layer outside a backend's folder, or of the window's
# code, includes a toolkit's header (Qt, Windows, emscripten) or names a Qt type: the layer
# must build for any backend.
# cmake -DSOURCE=<project dir> -P toolkit_free_headers.cmake
file(GLOB headers ${SOURCE}/platform/*.h ${SOURCE}/ui/*.h ${SOURCE}/ui/*.cpp ${SOURCE}/app/*.cpp)
set(found "")
foreach(header ${headers})
    file(STRINGS ${header} lines REGEX "#include <Q|#include <windows|#include <emscripten|[^A-Za-z_]Q[A-Z][A-Za-z]+[ *&]")
    foreach(line ${lines})
        string(APPEND found "${header}: ${line}\n")
    endforeach()
endforeach()
if(found)
    message(FATAL_ERROR "toolkit names outside the backends:\n${found}")
endif()
