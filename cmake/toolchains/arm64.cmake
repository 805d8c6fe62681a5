# Debian's arm64: cmake --toolchain cmake/toolchains/arm64.cmake (tools/cross_test.sh arm64).
set(MIRQUON_CROSS_TRIPLET aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(MIRQUON_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
