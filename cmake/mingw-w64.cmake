# Cross-build for Windows with Debian's mingw-w64 (posix thread model). Included by the
# per-processor toolchain files, which set PONTIX_MINGW_PROCESSOR.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${PONTIX_MINGW_PROCESSOR})
set(_pontix_triplet ${PONTIX_MINGW_PROCESSOR}-w64-mingw32)
set(CMAKE_C_COMPILER ${_pontix_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_pontix_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${_pontix_triplet}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${_pontix_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Tests of the Windows build run under Wine, in a prefix of the build's own (a start that Wine
# itself could not make is made again: scripts/wine-test).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-test)
