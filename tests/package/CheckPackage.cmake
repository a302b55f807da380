# Packs the build with CPack, checks the archive's layout and that its host runs, then builds
# hosts of someone else's against the unpacked archive, runs them and checks what they load
# and write: with CMake in each build type that should get this configuration's files (for
# Release also none, RelWithDebInfo and MinSizeRel, with Debug installed beside), and natively
# with the plain compiler command and pkg-config.
#   cmake -DBUILD_DIR=... -DVERSION=... -DCONFIG=Release|Debug -DCONFIGURATIONS=Release,Debug
#         -DCONSUMER_SOURCE_DIR=... -DHEADERS_DIR=... -DLICENSE_FILE=... -DWORK_DIR=... -DCXX_COMPILER=...
#         [-DTOOLCHAIN_FILE=... -DWINE_RUN=... -DWINE_PREFIX=...] -P CheckPackage.cmake
# The configurations are joined with commas, as a list would not survive add_test whole.

# Ends the test when the last command failed, with what it wrote.
macro(expect_success what)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}):\n${output}")
  endif()
endmacro()

# Runs a command, leaving what it wrote in "output".
macro(run_step what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  expect_success("${what}")
endmacro()

# "_d" for Debug's files, nothing for the others'.
function(postfix_of config variable)
  if(config STREQUAL "Debug")
    set(${variable} _d PARENT_SCOPE)
  else()
    set(${variable} "" PARENT_SCOPE)
  endif()
endfunction()

# Runs a program of the package or built against it (under Wine for Windows) with INPUT on
# standard input, and checks that it ends with 0 and writes EXPECTED, nothing on standard error.
function(expect_run what program input expected)
  set(run ${program})
  if(TOOLCHAIN_FILE)
    set(run ${WINE_RUN} --prefix ${WINE_PREFIX} ${program})
  endif()
  file(WRITE ${WORK_DIR}/input.txt "${input}")
  execute_process(COMMAND ${run} INPUT_FILE ${WORK_DIR}/input.txt
    RESULT_VARIABLE status OUTPUT_FILE ${WORK_DIR}/output.txt ERROR_VARIABLE errors)
  file(READ ${WORK_DIR}/output.txt output)
  if(NOT status EQUAL 0 OR NOT errors STREQUAL "" OR NOT output STREQUAL expected)
    message(FATAL_ERROR "${what} ended with ${status}, wrote\n[${output}]\nexpected\n[${expected}]\n"
                        "and on standard error\n[${errors}]")
  endif()
endfunction()

string(REPLACE "," ";" CONFIGURATIONS "${CONFIGURATIONS}")
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/unpacked)
postfix_of(${CONFIG} d)
if(TOOLCHAIN_FILE)
  set(exe .exe)
else()
  set(exe "")
endif()

# Not through run_step, which would split the list of configurations.
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} --config ${BUILD_DIR}/CPackConfig.cmake -C "${CONFIGURATIONS}"
  -B ${WORK_DIR}/packages RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
expect_success("cpack of ${CONFIGURATIONS} (are they all built?)")
file(GLOB archive ${WORK_DIR}/packages/nuv-${VERSION}-*.tar.gz ${WORK_DIR}/packages/nuv-${VERSION}-*.zip)
list(LENGTH archive archives)
if(NOT archives EQUAL 1)
  message(FATAL_ERROR "expected one archive nuv-${VERSION}-SYSTEM.tar.gz or .zip, found: ${archive}")
endif()
run_step("unpacking ${archive}" ${CMAKE_COMMAND} -E chdir ${WORK_DIR}/unpacked ${CMAKE_COMMAND} -E tar xf ${archive})
get_filename_component(top ${archive} NAME)
string(REGEX REPLACE "\\.(tar\\.gz|zip)$" "" top ${top})
set(prefix ${WORK_DIR}/unpacked/${top})

# The layout: what each configuration ships, the headers, the package files, the manual page
# and the licence.
set(expected lib/cmake/nuv/nuvConfig.cmake lib/cmake/nuv/nuvConfigVersion.cmake lib/cmake/nuv/nuvTargets.cmake
  share/man/man1/nuv_host.1 share/doc/nuv/LICENSE)
if(NOT TOOLCHAIN_FILE)
  list(APPEND expected share/bash-completion/completions/nuv_host)
endif()
foreach(config IN LISTS CONFIGURATIONS)
  string(TOLOWER ${config} lower)
  postfix_of(${config} p)
  list(APPEND expected lib/cmake/nuv/nuvTargets-${lower}.cmake lib/pkgconfig/nuv${p}.pc)
  if(TOOLCHAIN_FILE)
    list(APPEND expected bin/nuv_host${p}.exe bin/nuv_core${p}.dll bin/nuv_ConsoleLog${p}.dll lib/libnuv_core${p}.dll.a)
  else()
    list(APPEND expected bin/nuv_host${p} lib/nuv_core${p}.so lib/libnuv_core${p}.so lib/nuv_ConsoleLog${p}.so
      lib/nuv_beep${p}.so)
  endif()
endforeach()
file(GLOB headers RELATIVE ${HEADERS_DIR} ${HEADERS_DIR}/nuv/*.h)
list(TRANSFORM headers PREPEND include/)
list(APPEND expected ${headers})
file(GLOB_RECURSE found RELATIVE ${prefix} ${prefix}/*)
list(SORT expected)
list(SORT found)
if(NOT found STREQUAL expected)
  string(REPLACE ";" "\n  " found "${found}")
  string(REPLACE ";" "\n  " expected "${expected}")
  message(FATAL_ERROR "${archive} holds\n  ${found}\nexpected\n  ${expected}")
endif()
file(READ ${LICENSE_FILE} licence)
file(READ ${prefix}/share/doc/nuv/LICENSE packed_licence)
if(NOT packed_licence STREQUAL licence)
  message(FATAL_ERROR "${archive} holds a licence other than ${LICENSE_FILE}")
endif()

# The packaged host tells the package's version, and finds its module where it is installed.
set(host ${prefix}/bin/nuv_host${d}${exe})
expect_run("the packaged host's --version" "${host};--version" "" "nuv_host ${VERSION}\n")
string(REPEAT " " 55 padding)
expect_run("the packaged host, without --module" ${host} "info x\nresult ok\n" "x${padding}[  OK  ]\n")

string(REPEAT " " 14 padding)
# Into a file, as a log: the core ends the consumer's last row when it exits.
set(consumer_output "A host built against the installed package${padding}[  OK  ]\n")

# A host of someone else's, finding the package by its prefix as any project would, built as
# BUILD_TYPE ("" for none), and expected to get the files of this test's configuration.
function(check_cmake_consumer build_type)
  if(build_type STREQUAL "")
    set(consumer ${WORK_DIR}/consumer-no-build-type)
  else()
    set(consumer ${WORK_DIR}/consumer-${build_type})
  endif()
  set(configure ${CMAKE_COMMAND} -S ${CONSUMER_SOURCE_DIR} -B ${consumer} -G Ninja "-DCMAKE_BUILD_TYPE=${build_type}"
    -DCMAKE_PREFIX_PATH=${prefix})
  if(TOOLCHAIN_FILE)
    list(APPEND configure -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE})
  else()
    list(APPEND configure -DCMAKE_CXX_COMPILER=${CXX_COMPILER})
  endif()
  run_step("configuring the consumer as \"${build_type}\"" ${configure})
  run_step("building the consumer as \"${build_type}\"" ${CMAKE_COMMAND} --build ${consumer})

  if(TOOLCHAIN_FILE)
    set(imported "nuv_core${d}.dll\nnuv_ConsoleLog${d}.dll\n")
  else()
    set(imported "nuv_core${d}.so\nnuv_ConsoleLog${d}.so\n")
  endif()
  file(READ ${consumer}/imported-files-${build_type}.txt found)
  if(NOT found STREQUAL imported)
    message(FATAL_ERROR "the package gave a consumer built as \"${build_type}\"\n${found}expected\n${imported}")
  endif()
  expect_run("the consumer built as \"${build_type}\"" ${consumer}/consumer_host${exe} "" "${consumer_output}")
  # On a terminal, what comes after it (a shell's prompt) starts a row of its own.
  if(NOT TOOLCHAIN_FILE)
    execute_process(COMMAND script -qec ${consumer}/consumer_host /dev/null RESULT_VARIABLE status
                    OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT status EQUAL 0 OR NOT output MATCHES "\\[  OK  \\][^\n]*\n$")
      message(FATAL_ERROR "on a terminal the consumer built as \"${build_type}\" ended with ${status} and wrote\n"
                          "[${output}]\nwhere its last row should end after the tag")
    endif()
  endif()
endfunction()

if(CONFIG STREQUAL "Release")
  set(build_types Release RelWithDebInfo MinSizeRel "")
else()
  set(build_types ${CONFIG})
endif()
foreach(build_type IN LISTS build_types)
  check_cmake_consumer("${build_type}")
endforeach()

# The same host built with the plain compiler command, its flags and the module's path from
# pkg-config, as README.md shows.
if(NOT TOOLCHAIN_FILE)
  set(ENV{PKG_CONFIG_PATH} ${prefix}/lib/pkgconfig)
  set(package nuv${d})
  run_step("pkg-config --variable=consolelog_module ${package}" pkg-config --variable=consolelog_module ${package})
  string(STRIP "${output}" module)
  if(NOT IS_ABSOLUTE "${module}" OR NOT EXISTS "${module}" OR NOT module MATCHES "/nuv_ConsoleLog${d}\\.so$")
    message(FATAL_ERROR "pkg-config gives the module's path as [${module}]")
  endif()
  set(plain_host ${WORK_DIR}/plain_host)
  run_step("building a host with the plain compiler command" sh -c
    "cd '${CONSUMER_SOURCE_DIR}' && '${CXX_COMPILER}' -DCONSOLELOG_MODULE='\"${module}\"' -o '${plain_host}' \
main.cpp ModuleLoading.Unix.cpp $(pkg-config --cflags --libs ${package}) -ldl")
  run_step("reading the plain host's dynamic section" readelf -d ${plain_host})
  if(NOT output MATCHES "\\(NEEDED\\)[^\n]*\\[nuv_core${d}\\.so\\]")
    message(FATAL_ERROR "the plain host does not link nuv_core${d}.so:\n${output}")
  endif()
  expect_run("the host built with the plain compiler command" ${plain_host} "" "${consumer_output}")
endif()

message(STATUS "${archive}: layout, licence and host as expected; ${CONFIG} consumers built against it log as expected")
