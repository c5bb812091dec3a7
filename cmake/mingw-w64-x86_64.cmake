# Cross build for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64-posix).
#
# The -posix compilers are named explicitly: installing the -win32 package switches
# the unsuffixed x86_64-w64-mingw32-g++ alternative to the win32 thread model.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PIVOLETTE_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PIVOLETTE_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PIVOLETTE_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${PIVOLETTE_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${PIVOLETTE_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One self-contained exe: a dynamic build needs libstdc++-6.dll, libgcc_s_seh-1.dll and
# libwinpthread-1.dll beside it and otherwise exits with status 53 and no message.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_CXX_FLAGS_RELEASE_INIT "-O2 -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE_INIT "-O2 -DNDEBUG")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT -s)
