# The short run of a fuzz target among the tests. libFuzzer's output, its progress lines and
# all, goes to a log in the build folder; what is printed is its final statistics, or after a
# failure the end of the log, where the crash and the input that caused it stand.
#   cmake -DFUZZER=... -DSECONDS=... -DLOG=... -DFOUND=... -DSEEDS=... -P RunFuzzer.cmake
execute_process(
  COMMAND ${FUZZER} -max_total_time=${SECONDS} -print_final_stats=1 ${FOUND} ${SEEDS}
  RESULT_VARIABLE status
  OUTPUT_FILE ${LOG}
  ERROR_FILE ${LOG})
if(NOT status EQUAL 0)
  file(STRINGS ${LOG} lines)
  list(LENGTH lines count)
  set(first 0)
  if(count GREATER 80)
    math(EXPR first "${count} - 80")
  endif()
  list(SUBLIST lines ${first} -1 tail)
  list(JOIN tail "\n" tail)
  message(FATAL_ERROR "${FUZZER} failed (${status}); the end of ${LOG}:\n${tail}")
endif()
file(STRINGS ${LOG} statistics REGEX "^stat::")
list(JOIN statistics "\n" statistics)
message("${statistics}\n(the whole run: ${LOG})")
