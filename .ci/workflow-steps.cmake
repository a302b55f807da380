# Prints the steps of a workflow preset of CMakePresets.json, one a line: its type and its
# preset's name ("build native-release"), so that .ci/test can run them as
# `cmake --workflow --preset WORKFLOW` would, with steps of different workflows side by side.
#   cmake -DWORKFLOW=NAME -P .ci/workflow-steps.cmake
file(READ ${CMAKE_CURRENT_LIST_DIR}/../CMakePresets.json presets)
string(JSON workflows GET "${presets}" workflowPresets)
string(JSON count LENGTH "${workflows}")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON name GET "${workflows}" ${i} name)
  if(name STREQUAL WORKFLOW)
    string(JSON steps GET "${workflows}" ${i} steps)
    string(JSON step_count LENGTH "${steps}")
    math(EXPR last_step "${step_count} - 1")
    foreach(j RANGE ${last_step})
      string(JSON type GET "${steps}" ${j} type)
      string(JSON preset GET "${steps}" ${j} name)
      message(NOTICE "${type} ${preset}")
    endforeach()
    return()
  endif()
endforeach()
message(FATAL_ERROR "no workflow preset ${WORKFLOW}")
