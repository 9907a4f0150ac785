# Programs cross-built for Windows run under Wine: ctest starts each through
# tests/wine/wine-test, in a Wine prefix of this build's own.
# A 32-bit program runs in a 32-bit prefix (WINEARCH=win32), as on a 32-bit Windows, and
# not through a 64-bit Windows' WoW64.
set(LRC_WINE_TEST ${CMAKE_COMMAND} -E env WINEARCH=${LRC_WINDOWS_ARCH}
    ${PROJECT_SOURCE_DIR}/tests/wine/wine-test)
set(LRC_WINE_PREFIX ${PROJECT_BINARY_DIR}/wine/prefix)
set(CMAKE_CROSSCOMPILING_EMULATOR ${LRC_WINE_TEST} run ${LRC_WINE_PREFIX})
