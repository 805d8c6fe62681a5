# What every Debian cross build shares: the triplet's compilers from
# crossbuild-essential-<arch>, the libraries under /usr/<triplet>, the
# programs run through qemu-user, and GoogleTest built from Debian's sources.
# A file per architecture sets MIRQUON_CROSS_TRIPLET, CMAKE_SYSTEM_PROCESSOR
# and MIRQUON_CROSS_QEMU, then includes this one.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${MIRQUON_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${MIRQUON_CROSS_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${MIRQUON_CROSS_TRIPLET})

set(CMAKE_FIND_ROOT_PATH /usr/${MIRQUON_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test discovery runs the test program at build time; the libraries it loads
# are the triplet's.
set(CMAKE_CROSSCOMPILING_EMULATOR ${MIRQUON_CROSS_QEMU} -L /usr/${MIRQUON_CROSS_TRIPLET})

# Debian ships GoogleTest for the build machine only; modules/FindGTest.cmake
# builds it from /usr/src/googletest for the target instead.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/modules)
