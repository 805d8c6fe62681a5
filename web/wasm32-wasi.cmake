# Toolchain for the web edition: Debian's clang 16 for wasm32-wasi, with the
# wasi-libc and libc++ of Debian's wasm32 packages. Used by the web preset.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(CMAKE_CXX_COMPILER clang++-16)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(CMAKE_SYSROOT /usr)
# -nostdinc++: with the host's libc++-16-dev installed, clang would otherwise
# find that libc++'s headers first, made for another target.
set(CMAKE_CXX_FLAGS_INIT "-nostdinc++ -isystem /usr/lib/llvm-16/include/wasm32-wasi/c++/v1")
set(CMAKE_EXECUTABLE_SUFFIX .wasm)
# The compiler checks compile only: a check program would need the browser's imports.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(MIRQUON_WEB ON CACHE BOOL "Build the web edition" FORCE)
