# Compiler and linker settings shared by every target, chosen once per platform, and the
# platform's source files.

# What differs between the platforms lies in files named Foo.Unix.cpp and Foo.Windows.cpp
# (headers too) beside the shared Foo.h and Foo.cpp; a target lists both platforms' files,
# and the build takes its own.
if(WIN32)
  set(NUV_PLATFORM_SUFFIX Windows)
else()
  set(NUV_PLATFORM_SUFFIX Unix)
endif()

# target_sources, leaving out the files of the other platform.
function(nuv_sources target scope)
  foreach(file IN LISTS ARGN)
    if(NOT file MATCHES "\\.(Unix|Windows)\\.[^.]+$" OR file MATCHES "\\.${NUV_PLATFORM_SUFFIX}\\.[^.]+$")
      target_sources(${target} ${scope} ${file})
    endif()
  endforeach()
endfunction()

if(WIN32)
  # Self-contained binaries: libgcc, libstdc++ and winpthread linked in, so a DLL imports
  # nothing but system DLLs and the framework's own modules (nuv_link_self_contained).
  set(NUV_SELF_CONTAINED_LINK_OPTIONS -static)
  # MinGW's linker exports every global symbol of a DLL that marks none for export; a module
  # exports only what it marks.
  set(NUV_EXPORT_ONLY_MARKED -Wl,--exclude-all-symbols)
  set(NUV_MODULE_LINK_OPTIONS ${NUV_EXPORT_ONLY_MARKED})
else()
  # Bind every symbol when the module is loaded and leave none undefined at link time, so a
  # missing framework operation fails the load as the Windows loader fails it.
  set(NUV_MODULE_LINK_OPTIONS -Wl,-z,now -Wl,-z,defs -Wl,--as-needed)
endif()

# A shared library of the framework: named after its target, no "lib" prefix, "_d" in Debug.
function(nuv_shared_library target)
  set_target_properties(${target} PROPERTIES PREFIX "")
  target_link_options(${target} PRIVATE ${NUV_MODULE_LINK_OPTIONS})
  if(NOT WIN32)
    # Dependencies are looked for beside the library itself, in the build as once installed.
    set_target_properties(${target} PROPERTIES BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "$ORIGIN")
  endif()
endfunction()

# Links a program or library of the project self-contained where the platform needs it.
function(nuv_link_self_contained target)
  get_target_property(type ${target} TYPE)
  if(type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$")
    target_link_options(${target} PRIVATE ${NUV_SELF_CONTAINED_LINK_OPTIONS})
  endif()
endfunction()
