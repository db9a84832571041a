# Cross build for 64-bit Windows with Debian's MinGW-w64 (posix threads, which
# std::thread and Qt need).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(PINROLLA_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PINROLLA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PINROLLA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${PINROLLA_MINGW_TRIPLE}-windres)

# Libraries and headers come from the MinGW tree and from the prefixes given by the
# caller (the cross-built Qt); programs such as moc come from the host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${PINROLLA_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
