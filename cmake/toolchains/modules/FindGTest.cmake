# GoogleTest for a cross build or a libc++ one, where Debian's libraries
# (built for the build machine, against libstdc++) will not link: built here
# from libgtest-dev's sources in /usr/src/googletest, with the build's own
# compiler and flags. GoogleTest's build names the targets GTest::gtest and
# GTest::gtest_main, as the stock find module does.
set(MIRQUON_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources, built with the project")
if(NOT TARGET GTest::gtest AND EXISTS ${MIRQUON_GTEST_SOURCE}/CMakeLists.txt)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(${MIRQUON_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # Its own warnings are not the quiz's to fix, -Werror or not.
  target_compile_options(gtest PRIVATE -w)
  target_compile_options(gtest_main PRIVATE -w)
endif()
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(GTest REQUIRED_VARS MIRQUON_GTEST_SOURCE)
if(TARGET GTest::gtest)
  set(GTest_FOUND TRUE)
else()
  set(GTest_FOUND FALSE)
endif()
