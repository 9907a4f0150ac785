# GoogleTest compiled with the program's own compiler from Debian's sources (package
# googletest), for builds where no prebuilt library fits, such as the Windows cross-build.
# Its CMake project defines the same targets as find_package(GTest).
set(LRC_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${LRC_GOOGLETEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
