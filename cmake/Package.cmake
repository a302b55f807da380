# Installing and packaging, in the folders GNUInstallDirs names, both configurations side by
# side (Debug's files with "_d"):
# - bin/: nuv_host; on Windows also the DLLs (nuv_core, the plug-in nuv_ConsoleLog), beside the
#   programs where the Windows loader looks;
# - lib/: on Linux the shared libraries (nuv_core with its link name libnuv_core.so, the plug-in
#   nuv_ConsoleLog and nuv_beep, the stand-in for the kernel's Beep), each finding the others
#   beside itself (RPATH $ORIGIN), the host finding them from bin/ (RPATH $ORIGIN/../lib); on
#   Windows the import library of nuv_core;
# - include/nuv/: the framework's headers;
# - lib/cmake/nuv/: the package a host finds with find_package(nuv 1.0 CONFIG);
# - lib/pkgconfig/: nuv.pc (nuv_d.pc for Debug) for a plain compiler command or a Makefile;
# - share/man/man1/: nuv_host's manual page; on Linux share/bash-completion/completions/ its
#   completion for bash;
# - share/doc/nuv/: the licence.

include(CMakePackageConfigHelpers)

set(NUV_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/nuv)
set(NUV_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

set_target_properties(nuv_core PROPERTIES EXPORT_NAME core)
set_target_properties(nuv_ConsoleLog PROPERTIES EXPORT_NAME ConsoleLog)
install(TARGETS nuv_core nuv_ConsoleLog EXPORT nuvTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${NUV_LIBRARY_DESTINATION}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS nuv_host RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(NOT WIN32)
  install(TARGETS nuv_beep LIBRARY DESTINATION ${NUV_LIBRARY_DESTINATION})
  install(FILES $<TARGET_FILE_DIR:nuv_core>/lib$<TARGET_FILE_NAME:nuv_core> DESTINATION ${NUV_LIBRARY_DESTINATION})
endif()
install(DIRECTORY core/include/nuv DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

install(EXPORT nuvTargets NAMESPACE nuv:: DESTINATION ${NUV_PACKAGE_DIR})
configure_package_config_file(cmake/nuvConfig.cmake.in ${PROJECT_BINARY_DIR}/nuvConfig.cmake
  INSTALL_DESTINATION ${NUV_PACKAGE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/nuvConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/nuvConfig.cmake ${PROJECT_BINARY_DIR}/nuvConfigVersion.cmake
  DESTINATION ${NUV_PACKAGE_DIR})

# One pkg-config file per configuration, named like its files; the prefix is found from the
# file's own folder, so the install can be moved.
file(RELATIVE_PATH NUV_PREFIX_FROM_PKGCONFIG /${NUV_PKGCONFIG_DIR} /)
string(REGEX REPLACE "/$" "" NUV_PREFIX_FROM_PKGCONFIG ${NUV_PREFIX_FROM_PKGCONFIG})
if(WIN32)
  set(NUV_PKGCONFIG_RPATH "")
else()
  # The install's library folder is seldom one the loader searches (/opt/nuv/lib), so a host
  # linked by the plain command records it, and runs as built.
  set(NUV_PKGCONFIG_RPATH "-Wl,-rpath,\${libdir} ")
endif()
configure_file(cmake/nuv.pc.in ${PROJECT_BINARY_DIR}/nuv.pc.in @ONLY)
set(NUV_PKGCONFIG_FILE ${PROJECT_BINARY_DIR}/pkgconfig/$<CONFIG>/nuv$<$<CONFIG:Debug>:_d>.pc)
file(GENERATE OUTPUT ${NUV_PKGCONFIG_FILE} INPUT ${PROJECT_BINARY_DIR}/nuv.pc.in)
install(FILES ${NUV_PKGCONFIG_FILE} DESTINATION ${NUV_PKGCONFIG_DIR})

install(FILES doc/nuv_host.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
if(NOT WIN32)
  install(FILES host/nuv_host.bash-completion DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
    RENAME nuv_host)
endif()
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The same layout as an archive: a .tar.gz for Linux, a .zip for Windows, in build/<preset>/packages.
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR TGZ)
endif()
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_VERBATIM_VARIABLES ON)
include(CPack)
