# Debian's armel: cmake --toolchain cmake/toolchains/armel.cmake (tools/cross_test.sh armel).
set(MIRQUON_CROSS_TRIPLET arm-linux-gnueabi)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(MIRQUON_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
