# Regenerates the cell-width table and fails unless it is the committed one.
execute_process(COMMAND ${GENERATOR} ${UNICODE_DATA_DIR} ${REGENERATED} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the generator failed (${status}); the Unicode data is Debian's unicode-data package")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${COMMITTED} ${REGENERATED} RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "${COMMITTED} is not what the Unicode data in ${UNICODE_DATA_DIR} gives (${REGENERATED}); "
                      "regenerate it with: cmake --build --preset native-release --target cell-width-table")
endif()
