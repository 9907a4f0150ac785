# nlohmann-json for a cross-build: the library is headers only, so Debian's serve any
# target; but its own package configuration would put all of /usr/include, the build
# machine's system headers, on the compiler's path. This one offers just the library's.
set(lrc_cross_include ${CMAKE_BINARY_DIR}/cross-include)
if(NOT EXISTS ${lrc_cross_include}/nlohmann)
    file(MAKE_DIRECTORY ${lrc_cross_include})
    file(CREATE_LINK /usr/include/nlohmann ${lrc_cross_include}/nlohmann SYMBOLIC)
endif()
if(NOT TARGET nlohmann_json::nlohmann_json)
    add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
    set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
                          INTERFACE_INCLUDE_DIRECTORIES ${lrc_cross_include})
endif()
