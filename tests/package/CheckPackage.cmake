# Packs the build with CPack, checks the archive's layout, then builds the consumer project
# in one configuration against the unpacked archive, runs it and checks what it writes.
#   cmake -DBUILD_DIR=... -DVERSION=... -DCONFIG=Release|Debug -DCONFIGURATIONS=Release,Debug
#         -DCONSUMER_SOURCE_DIR=... -DHEADERS_DIR=... -DWORK_DIR=... -DCXX_COMPILER=...
#         [-DTOOLCHAIN_FILE=... -DWINE_RUN=... -DWINE_PREFIX=...] -P CheckPackage.cmake
# The configurations are joined with commas, as a list would not survive add_test whole.

# Ends the test when the last command failed, with what it wrote.
macro(expect_success what)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}):\n${output}")
  endif()
endmacro()

function(run_step what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  expect_success("${what}")
endfunction()

string(REPLACE "," ";" CONFIGURATIONS "${CONFIGURATIONS}")
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/unpacked)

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

# The layout: what each configuration ships, the headers, and the package files.
set(expected lib/cmake/nuv/nuvConfig.cmake lib/cmake/nuv/nuvConfigVersion.cmake lib/cmake/nuv/nuvTargets.cmake)
foreach(config IN LISTS CONFIGURATIONS)
  string(TOLOWER ${config} lower)
  if(config STREQUAL "Debug")
    set(d _d)
  else()
    set(d "")
  endif()
  list(APPEND expected lib/cmake/nuv/nuvTargets-${lower}.cmake)
  if(TOOLCHAIN_FILE)
    list(APPEND expected bin/nuv_host${d}.exe bin/nuv_core${d}.dll bin/nuv_ConsoleLog${d}.dll lib/libnuv_core${d}.dll.a)
  else()
    list(APPEND expected bin/nuv_host${d} bin/nuv_core${d}.so bin/nuv_ConsoleLog${d}.so bin/nuv_beep${d}.so)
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

# A host of someone else's, finding the package by its prefix as any project would.
set(consumer ${WORK_DIR}/consumer)
set(configure ${CMAKE_COMMAND} -S ${CONSUMER_SOURCE_DIR} -B ${consumer} -G Ninja -DCMAKE_BUILD_TYPE=${CONFIG}
  -DCMAKE_PREFIX_PATH=${prefix})
if(TOOLCHAIN_FILE)
  list(APPEND configure -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE})
else()
  list(APPEND configure -DCMAKE_CXX_COMPILER=${CXX_COMPILER})
endif()
run_step("configuring the consumer" ${configure})
run_step("building the consumer" ${CMAKE_COMMAND} --build ${consumer})

if(CONFIG STREQUAL "Debug")
  set(d _d)
else()
  set(d "")
endif()
if(TOOLCHAIN_FILE)
  set(imported "nuv_core${d}.dll\nnuv_ConsoleLog${d}.dll\n")
  set(run ${WINE_RUN} --prefix ${WINE_PREFIX} ${consumer}/consumer_host.exe)
else()
  set(imported "nuv_core${d}.so\nnuv_ConsoleLog${d}.so\n")
  set(run ${consumer}/consumer_host)
endif()
file(READ ${consumer}/imported-files-${CONFIG}.txt found)
if(NOT found STREQUAL imported)
  message(FATAL_ERROR "the package gave a ${CONFIG} consumer\n${found}expected\n${imported}")
endif()

# The packaged host tells the package's version.
if(TOOLCHAIN_FILE)
  set(host ${WINE_RUN} --prefix ${WINE_PREFIX} ${prefix}/bin/nuv_host${d}.exe)
else()
  set(host ${prefix}/bin/nuv_host${d})
endif()
execute_process(COMMAND ${host} --version RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0 OR NOT output STREQUAL "nuv_host ${VERSION}\n")
  message(FATAL_ERROR "the packaged host's --version ended with ${status} and wrote\n[${output}]\n"
                      "expected\n[nuv_host ${VERSION}\n]")
endif()

# Into a file, as a log: the core ends the consumer's last row when it exits.
set(output_file ${WORK_DIR}/consumer-output.txt)
execute_process(COMMAND ${run} RESULT_VARIABLE status OUTPUT_FILE ${output_file} ERROR_VARIABLE errors)
file(READ ${output_file} output)
string(REPEAT " " 14 padding)
set(expected_output "A host built against the installed package${padding}[  OK  ]\n")
if(NOT status EQUAL 0 OR NOT errors STREQUAL "" OR NOT output STREQUAL expected_output)
  message(FATAL_ERROR "the consumer ended with ${status}, wrote\n[${output}]\nexpected\n[${expected_output}]\n"
                      "and on standard error\n[${errors}]")
endif()
# On a terminal, what comes after it (a shell's prompt) starts a row of its own.
if(NOT TOOLCHAIN_FILE)
  execute_process(COMMAND script -qec ${run} /dev/null RESULT_VARIABLE status OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  if(NOT status EQUAL 0 OR NOT output MATCHES "\\[  OK  \\][^\n]*\n$")
    message(FATAL_ERROR "on a terminal the consumer ended with ${status} and wrote\n[${output}]\n"
                        "where its last row should end after the tag")
  endif()
endif()
message(STATUS "${archive}: layout and version as expected; a ${CONFIG} consumer built against it logs as expected")
