# Debian's s390x: cmake --toolchain cmake/toolchains/s390x.cmake (tools/cross_test.sh s390x).
set(MIRQUON_CROSS_TRIPLET s390x-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(MIRQUON_CROSS_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
