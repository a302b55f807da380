# The compiler's warnings for the project's own targets, not for googletest built from its
# sources beside them. The test command makes them errors (NUV_WARNINGS_AS_ERRORS); a build
# of one's own with another compiler only shows them.

option(NUV_WARNINGS_AS_ERRORS "Fail the build on any compiler warning in the project's own code" OFF)

set(NUV_WARNINGS -Wall -Wextra -Wshadow)
if(NUV_WARNINGS_AS_ERRORS)
  list(APPEND NUV_WARNINGS -Werror)
endif()

# Gives the warnings to every target that compiles sources in DIRECTORY and the folders
# below it, leaving out folders outside the source tree (googletest's).
function(nuv_warn_in directory)
  cmake_path(IS_PREFIX CMAKE_SOURCE_DIR ${directory} NORMALIZE inside)
  if(NOT inside)
    return()
  endif()
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(INTERFACE_LIBRARY|UTILITY)$")
      target_compile_options(${target} PRIVATE ${NUV_WARNINGS})
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    nuv_warn_in(${subdirectory})
  endforeach()
endfunction()
