# Debian's armhf: cmake --toolchain cmake/toolchains/armhf.cmake (tools/cross_test.sh armhf).
set(MIRQUON_CROSS_TRIPLET arm-linux-gnueabihf)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(MIRQUON_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
