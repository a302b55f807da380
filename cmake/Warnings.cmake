# The compiler's warnings for the project's own targets, not for googletest built from its
# sources beside them. The test command makes them errors (NUV_WARNINGS_AS_ERRORS); a build
# of one's own with another compiler only shows them.

option(NUV_WARNINGS_AS_ERRORS "Fail the build on any compiler warning in the project's own code" OFF)

set(NUV_WARNINGS -Wall -Wextra -Wshadow)
if(NUV_WARNINGS_AS_ERRORS)
  list(APPEND NUV_WARNINGS -Werror)
endif()

# Gives the warnings to a target of the project that compiles sources.
function(nuv_warn target)
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "^(INTERFACE_LIBRARY|UTILITY)$")
    target_compile_options(${target} PRIVATE ${NUV_WARNINGS})
  endif()
endfunction()
