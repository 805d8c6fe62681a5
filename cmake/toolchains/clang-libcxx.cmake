# Clang with LLVM's libc++ in place of libstdc++ (the clang-libcxx preset).
# Clang 16 and libc++-16-dev: Debian 12's default clang 14 has a libc++
# without <source_location>. Debian's GoogleTest and Google Benchmark are
# built against libstdc++, so GoogleTest is built from its sources here.
set(MIRQUON_CLANG_SUFFIX -16 CACHE STRING "What follows clang and clang++ in the compilers' names")
set(CMAKE_C_COMPILER clang${MIRQUON_CLANG_SUFFIX})
set(CMAKE_CXX_COMPILER clang++${MIRQUON_CLANG_SUFFIX})
set(CMAKE_CXX_FLAGS_INIT -stdlib=libc++)
set(CMAKE_EXE_LINKER_FLAGS_INIT -stdlib=libc++)
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/modules)
