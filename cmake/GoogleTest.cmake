# googletest for the tests, found or skipped: an installed package on a native build without
# sanitizers, else built from its sources where they are (the cross build needs them: no
# googletest for the target is installed, and the sanitizer builds instrument it too).
# Sets NUV_GOOGLETEST_FOUND.

set(NUV_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH
  "googletest's source folder, built with the target's compiler (Debian's googletest package puts it here)")

set(NUV_GOOGLETEST_FOUND OFF)
if(NOT CMAKE_CROSSCOMPILING AND NOT NUV_SANITIZERS)
  find_package(GTest QUIET)
endif()
if(TARGET GTest::gtest AND TARGET GTest::gmock)
  set(NUV_GOOGLETEST_FOUND ON)
elseif(EXISTS ${NUV_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory(${NUV_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  set(NUV_GOOGLETEST_FOUND ON)
elseif(NOT CMAKE_CROSSCOMPILING)
  find_package(GTest QUIET)
  if(TARGET GTest::gtest AND TARGET GTest::gmock)
    set(NUV_GOOGLETEST_FOUND ON)
  endif()
endif()
