# Windows programs built on Debian with MinGW-w64 (package g++-mingw-w64-x86-64-posix), tried
# under Wine. ZORVEL_WINDOWS_PREFIX names the folders that hold what Windows needs and Debian
# ships only as source (libjpeg-turbo, Qt; SQLite), built for this target.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_CROSSCOMPILING_EMULATOR wine)

set(ZORVEL_WINDOWS_PREFIX "" CACHE STRING
  "Folders of libraries built for Windows (libjpeg-turbo, Qt; SQLite)")
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${ZORVEL_WINDOWS_PREFIX})
set(CMAKE_PREFIX_PATH ${ZORVEL_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
