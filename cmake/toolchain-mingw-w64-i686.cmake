# Cross-compiles for 32-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-i686-posix),
# for the offices that still run 32-bit Windows 10.
#   cmake -S . -B build-windows-32 -G Ninja \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-w64-i686.cmake -DLRC_BACKEND=win32

set(CMAKE_SYSTEM_PROCESSOR i686)
set(LRC_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-w64-common.cmake)
