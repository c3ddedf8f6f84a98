# Cross-compiling for Windows with MinGW-w64; included by the per-target
# toolchain files, which set ZELKA_MINGW_TRIPLET first.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_CXX_COMPILER ${ZELKA_MINGW_TRIPLET}-g++)
set(CMAKE_RC_COMPILER ${ZELKA_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZELKA_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C++ and C runtimes go into the exe, so it runs on a bare Windows.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
