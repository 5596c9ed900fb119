# Runs a test executable split as a machine with another number of cores would split it: every
# shard one after the other, each shuffled.
#   cmake -DEXE=<test executable> "-DCOUNTS=<shard counts, space-separated>" -P run_shards.cmake
# One of the counts is tried per run, picked by GTEST_RANDOM_SEED (which also repeats the order),
# so that successive runs try them all at the cost of one; DEEPFIELD_GROUPINGS=<counts> in the
# environment tries those instead, all of them. Fails with the output of each shard that failed.
if(DEFINED ENV{DEEPFIELD_GROUPINGS})
  string(REPLACE " " ";" counts "$ENV{DEEPFIELD_GROUPINGS}")
else()
  set(seed "$ENV{GTEST_RANDOM_SEED}")
  if(NOT seed MATCHES "^[0-9]+$")
    string(TIMESTAMP seed "%s")
  endif()
  string(REPLACE " " ";" choices "${COUNTS}")
  list(LENGTH choices choice_count)
  math(EXPR pick "${seed} % ${choice_count}")
  list(GET choices ${pick} counts)
endif()

set(failed "")
foreach(shards IN LISTS counts)
  message("-- ${shards} shards")
  math(EXPR last "${shards} - 1")
  foreach(shard RANGE ${last})
    set(ENV{GTEST_TOTAL_SHARDS} ${shards})
    set(ENV{GTEST_SHARD_INDEX} ${shard})
    set(ENV{GTEST_SHUFFLE} 1)
    execute_process(COMMAND ${EXE} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
      message("-- shard ${shard} of ${shards} failed (${result}):\n${output}")
      list(APPEND failed "${shard} of ${shards}")
    endif()
  endforeach()
endforeach()
if(failed)
  string(REPLACE ";" ", " failed "${failed}")
  message(FATAL_ERROR "shards failed: ${failed}")
endif()
