# What every target of the project's own gets, once every target exists: its warnings
# (Warnings.cmake) and its platform's linking (Platform.cmake). Targets in folders outside the
# source tree, googletest's, are left as their project made them.

# Calls each function on every target made in DIRECTORY and the folders below it.
function(nuv_for_each_target_in directory)
  cmake_path(IS_PREFIX CMAKE_SOURCE_DIR ${directory} NORMALIZE inside)
  if(NOT inside)
    return()
  endif()
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    foreach(function IN LISTS ARGN)
      cmake_language(CALL ${function} ${target})
    endforeach()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    nuv_for_each_target_in(${subdirectory} ${ARGN})
  endforeach()
endfunction()
