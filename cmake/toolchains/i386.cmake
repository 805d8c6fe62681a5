# Debian's i386: cmake --toolchain cmake/toolchains/i386.cmake (tools/cross_test.sh i386).
set(MIRQUON_CROSS_TRIPLET i686-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(MIRQUON_CROSS_QEMU qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
