# Installing and packaging. bin/ holds what runs, side by side as in the build, so that each
# file finds the others beside itself: the host, nuv_core, the plug-in, and on Linux the Beep
# stand-in. include/nuv/ holds the framework's headers, lib/ the import library on Windows,
# and lib/cmake/nuv/ the package a host finds with find_package(nuv 1.0 CONFIG). Release and
# Debug ("_d") install side by side, each with its own part of the package.

include(CMakePackageConfigHelpers)

set(NUV_PACKAGE_DIR lib/cmake/nuv)

set_target_properties(nuv_core PROPERTIES EXPORT_NAME core)
set_target_properties(nuv_ConsoleLog PROPERTIES EXPORT_NAME ConsoleLog)
install(TARGETS nuv_core nuv_ConsoleLog EXPORT nuvTargets
  RUNTIME DESTINATION bin
  LIBRARY DESTINATION bin
  ARCHIVE DESTINATION lib)
install(TARGETS nuv_host RUNTIME DESTINATION bin)
if(NOT WIN32)
  install(TARGETS nuv_beep LIBRARY DESTINATION bin)
endif()
install(DIRECTORY core/include/nuv DESTINATION include)

install(EXPORT nuvTargets NAMESPACE nuv:: DESTINATION ${NUV_PACKAGE_DIR})
configure_package_config_file(cmake/nuvConfig.cmake.in ${PROJECT_BINARY_DIR}/nuvConfig.cmake
  INSTALL_DESTINATION ${NUV_PACKAGE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/nuvConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/nuvConfig.cmake ${PROJECT_BINARY_DIR}/nuvConfigVersion.cmake
  DESTINATION ${NUV_PACKAGE_DIR})

# The same layout as an archive: a .tar.gz for Linux, a .zip for Windows, in build/<preset>/packages.
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR TGZ)
endif()
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_VERBATIM_VARIABLES ON)
include(CPack)
