# Debian's ppc64el: cmake --toolchain cmake/toolchains/ppc64el.cmake (tools/cross_test.sh ppc64el).
set(MIRQUON_CROSS_TRIPLET powerpc64le-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(MIRQUON_CROSS_QEMU qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
