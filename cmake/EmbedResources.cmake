# lrc_embed_resources(<target> <NAME> <file> [<NAME> <file>]...)
#
# Compiles each file into the program as bytes that FindProgramResource("<NAME>") returns.
# The generated code goes into an object library whose objects are linked into every
# executable that links <target>, so that nothing drops the registrations, which no code
# refers to by name. Works the same for every backend and compiler.

set(LRC_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedFile.cmake)

function(lrc_embed_resources target)
    set(args ${ARGN})
    list(LENGTH args count)
    math(EXPR odd "${count} % 2")
    if(count EQUAL 0 OR odd)
        message(FATAL_ERROR "lrc_embed_resources: expected NAME file pairs")
    endif()
    set(sources)
    while(args)
        list(POP_FRONT args name file)
        get_filename_component(file ${file} ABSOLUTE)
        set(output ${CMAKE_CURRENT_BINARY_DIR}/embedded/${name}.cpp)
        add_custom_command(
            OUTPUT ${output}
            COMMAND ${CMAKE_COMMAND} -DNAME=${name} -DINPUT=${file} -DOUTPUT=${output}
                    -P ${LRC_EMBED_SCRIPT}
            DEPENDS ${file} ${LRC_EMBED_SCRIPT}
            COMMENT "Embedding ${name}"
            VERBATIM)
        list(APPEND sources ${output})
    endwhile()
    add_library(${target}_embedded OBJECT ${sources})
    target_link_libraries(${target}_embedded PRIVATE sysutils)
    # As link items rather than sources, so that they reach executables through static
    # libraries linked privately too.
    target_link_libraries(${target} INTERFACE $<TARGET_OBJECTS:${target}_embedded>)
    add_dependencies(${target} ${target}_embedded)
endfunction()
