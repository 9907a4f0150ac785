# Programs cross-built for Windows run under Wine: ctest starts each through
# tests/wine/wine-test, in a Wine prefix of this build's own.
set(LRC_WINE_TEST ${PROJECT_SOURCE_DIR}/tests/wine/wine-test)
set(LRC_WINE_PREFIX ${PROJECT_BINARY_DIR}/wine/prefix)
set(CMAKE_CROSSCOMPILING_EMULATOR ${LRC_WINE_TEST} run ${LRC_WINE_PREFIX})
