# Fails when node cannot parse one of the web backend's JavaScript libraries, naming each
# such file with node's message; the files are found when the test runs, so that a new one
# is checked without configuring again.
# cmake -DNODE=<node> -DSOURCE=<project dir> -P web_js_syntax.cmake
file(GLOB libraries ${SOURCE}/platform/web/js/*.js)
if(NOT libraries)
    message(FATAL_ERROR "no JavaScript in ${SOURCE}/platform/web/js/")
endif()
set(failed "")
foreach(library IN LISTS libraries)
    execute_process(COMMAND ${NODE} --check ${library}
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        string(APPEND failed "${library}:\n${output}\n")
    endif()
endforeach()
if(failed)
    message(FATAL_ERROR "JavaScript that node cannot parse:\n${failed}")
endif()
