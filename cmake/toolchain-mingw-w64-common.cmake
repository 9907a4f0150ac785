# What both Windows toolchains share; cmake/toolchain-mingw-w64-x86_64.cmake (64-bit) and
# cmake/toolchain-mingw-w64-i686.cmake (32-bit) set LRC_MINGW_TRIPLET and the processor,
# then include this.
#
# The posix thread model, because std::thread and std::mutex exist only there; its
# runtime (libgcc, libstdc++, libwinpthread) is linked statically so that the programs
# import nothing but Windows' own DLLs and run from any folder.

set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${LRC_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LRC_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${LRC_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${LRC_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# -static takes libwinpthread's static archive too, which -static-libstdc++ alone does not.
# Sections at whole pages in the file: Wine maps such a program's pages as they are used,
# where it reads one with the linker's usual 512-byte alignment into memory whole, which
# keeps some 2 MiB of code the start-up never runs resident.
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-static -static-libgcc -static-libstdc++ -Wl,--file-alignment,4096")

# GCC 12 warns wrongly about std::string concatenation once inlined at -O2 (GCC bug 105651).
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")

# A release program without its symbols.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
